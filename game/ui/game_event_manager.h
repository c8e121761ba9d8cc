// GameEventManager: the process-wide bus on which the board, the dialogs and
// the game screen announce the life of one game (initialised, board created,
// started, paused, resumed, won, lost) without knowing each other; the game's
// coarse state as a string; and a start-up barrier that opens when every
// object on a wait list has reported its first frame.
//
// Subscribing looks like the event syntax it replaces:
//   GameEventManager::GameStart += GameEvent(this, &GameScreen::OnGameStart);
//   GameEventManager::GameStart -= GameEvent(this, &GameScreen::OnGameStart);
// A raise works on the list as it stood when the raise began. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/scene_object.h"

// A handler: a member operation bound to its subscriber, or a function with
// an owner and a tag. Two handlers are equal when they are the same operation
// of the same subscriber (or the same owner and tag).
//
// A subscriber that is an engine object is held by a weak handle: once it has
// been destroyed its handler is skipped instead of calling into freed memory.
template <class... Args>
class EventHandler {
 public:
  // `operation` may be a member of a base class of the subscriber.
  template <class T, class M>
  requires std::is_base_of_v<M, T> EventHandler(T* subscriber, void (M::*operation)(Args...))
      : subscriber_(static_cast<M*>(subscriber)), type_(typeid(M)) {
    static_assert(sizeof(operation) <= sizeof(member_), "member pointer too large");
    std::memcpy(member_.data(), &operation, sizeof(operation));
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      alive_ = engine::Weak<engine::Object>(static_cast<engine::Object*>(subscriber));
      tracked_ = true;
    }
    M* target = subscriber;
    call_ = [target, operation](Args... args) { (target->*operation)(args...); };
  }

  EventHandler(const void* owner, std::string tag, std::function<void(Args...)> fn)
      : subscriber_(owner), type_(typeid(void)), tag_(std::move(tag)), call_(std::move(fn)) {}

  void operator()(Args... args) const {
    if (tracked_ && !alive_) return;
    if (call_) call_(args...);
  }

  bool operator==(const EventHandler& o) const {
    return subscriber_ == o.subscriber_ && type_ == o.type_ && member_ == o.member_ && tag_ == o.tag_;
  }

 private:
  const void* subscriber_;
  std::type_index type_;
  std::array<unsigned char, 2 * sizeof(void*)> member_{};
  std::string tag_;
  engine::Weak<engine::Object> alive_;
  bool tracked_ = false;
  std::function<void(Args...)> call_;
};

using GameEvent = EventHandler<>;
using MonoStartedEvent = EventHandler<engine::SceneObject*>;

// An ordered list of handlers that may hold the same handler more than once.
template <class Handler>
class EventList {
 public:
  EventList& operator+=(Handler h) {
    handlers_.push_back(std::move(h));
    return *this;
  }
  // Takes out the most recent equal registration; nothing when there is none.
  EventList& operator-=(const Handler& h) {
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    return *this;
  }
  // Calls every handler registered when the raise began, in order.
  template <class... Args>
  void raise(Args&&... args) const {
    if (handlers_.empty()) return;
    const std::vector<Handler> snapshot = handlers_;
    for (const auto& h : snapshot) h(args...);
  }
  void clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class GameEventManager {
 public:
  static constexpr const char* GameStateGenerating = "GameStateGenerating";
  static constexpr const char* GameStatePlaying = "GameStatePlaying";
  static constexpr const char* GameStatePaused = "GameStatePaused";
  static constexpr const char* GameStateGameOverLost = "GameStateGameOverLost";
  static constexpr const char* GameStateSolving = "GameStateSolving";
  static constexpr const char* GameStateGameOverWin = "GameStateGameOverWin";

  static inline EventList<GameEvent> GameStart;
  static inline EventList<GameEvent> GameOverLost;
  static inline EventList<GameEvent> BoardCreated;
  static inline EventList<GameEvent> GameOverWin;
  static inline EventList<GameEvent> GameInitialize;
  static inline EventList<GameEvent> GamePause;
  static inline EventList<GameEvent> GameUnpause;
  static inline EventList<MonoStartedEvent> MonoStarted;
  static inline EventList<MonoStartedEvent> MonoAllObjectWaitingHadBeenStarted;

  static inline std::string state = GameStateGenerating;
  // None until the first object is added.
  static inline std::optional<std::vector<engine::Weak<engine::SceneObject>>> monoStartedEventObjectsToWaitFor;

  static void TriggerGameInitialize() { GameInitialize.raise(); }
  static void TriggerGamePause() { GamePause.raise(); }
  static void TriggerGameUnpause() { GameUnpause.raise(); }
  static void TriggerBoardCreated() { BoardCreated.raise(); }
  static void TriggerGameStart();
  static void TriggerGameOverLost();
  static void TriggerGameOverWin();

  static void AddMonoObjectStartedToWaitFor(engine::SceneObject* object);
  // The start-up barrier: reports `object`, takes its first entry off the
  // wait list and, when the list is then empty, raises
  // MonoAllObjectWaitingHadBeenStarted.
  static void TriggerMonoStartedEvent(engine::SceneObject* object);

  // Empties every list but BoardCreated and MonoAllObjectWaitingHadBeenStarted;
  // the state and the wait list stay.
  static void RemoveAllDelegates();

  // Back to the start-up state (every list, the state, no wait list); for tests.
  static void ResetForTesting();
};
