// GameEventManager: subscription rules, raising on a snapshot, state changes
// and the start-up barrier.
#include "game/ui/game_event_manager.h"

#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "support/test_world.h"

namespace {

// Shared by all listeners, so one vector shows the order of calls across them.
std::vector<std::string> gCalls;

struct Listener {
  std::string id;
  void onEvent() { gCalls.push_back(id); }
};

class ListenerBehaviour : public engine::Behaviour {
 public:
  void OnBoardCreated() { gCalls.push_back("behaviour"); }
};

// Lets a handler of the base class be bound through a derived pointer.
class DerivedListener : public ListenerBehaviour {};

class GameEventManagerTest : public ::testing::Test {
 protected:
  // The manager's state is static and outlasts a test, so it is reset before each one and again
  // afterwards, while the fixture's world still exists. Without the second reset, handlers
  // pointing at a finished test's locals would stay subscribed.
  void SetUp() override {
    GameEventManager::ResetForTesting();
    gCalls.clear();
  }
  void TearDown() override { GameEventManager::ResetForTesting(); }

  // Subscribes under the fixture and a tag, so two of these differ by their tag. The log entry is
  // the tag plus the object's name, or none for a null object, which is what the barrier's own
  // event passes.
  MonoStartedEvent recordStarted(const std::string& tag) {
    return MonoStartedEvent(this, tag, [tag](engine::SceneObject* o) {
      gCalls.push_back(tag + ":" + (o ? o->name() : std::string("none")));
    });
  }
  testing_support::TestWorld tw;
};

}  // namespace

TEST_F(GameEventManagerTest, SubscribeAppendsAndUnsubscribeTakesTheMostRecentEqualHandler) {
  Listener a{"a"}, b{"b"};
  auto& list = GameEventManager::GamePause;
  list += GameEvent(&a, &Listener::onEvent);
  list += GameEvent(&b, &Listener::onEvent);
  list += GameEvent(&a, &Listener::onEvent);
  GameEventManager::TriggerGamePause();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a", "b", "a"}));

  gCalls.clear();
  // A freshly built event equals the subscribed ones with the same object and function, so no
  // handle has to be kept. Of a, b, a the last goes.
  list -= GameEvent(&a, &Listener::onEvent);
  GameEventManager::TriggerGamePause();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a", "b"})) << "the later copy of a went";

  Listener never{"never"};
  list -= GameEvent(&never, &Listener::onEvent);
  // The owner alone does not make two events equal: this one shares b but has a tag instead of the
  // member function, so both remaining entries stay.
  list -= GameEvent(&b, "other tag", [] {});
  EXPECT_EQ(list.size(), 2u);
  GameEventManager::TriggerGameUnpause();  // no handlers: nothing happens
}

TEST_F(GameEventManagerTest, ARaiseUsesTheListAsItStoodWhenItBegan) {
  auto& list = GameEventManager::BoardCreated;
  Listener late{"late"};
  list += GameEvent(this, "self-removing", [&] {
    gCalls.push_back("self-removing");
    // Equality looks at owner and tag, not at the callable, so an empty one is enough for the
    // removal.
    list -= GameEvent(this, "self-removing", {});
    list += GameEvent(&late, &Listener::onEvent);
  });
  list += GameEvent(this, "second", [] { gCalls.push_back("second"); });

  GameEventManager::TriggerBoardCreated();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"self-removing", "second"}));
  gCalls.clear();
  // The changes made during the first raise show now: the list is second, late.
  GameEventManager::TriggerBoardCreated();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"second", "late"}));
}

TEST_F(GameEventManagerTest, TriggersSetTheStateEvenWithoutSubscribers) {
  EXPECT_EQ(GameEventManager::state, "GameStateGenerating");
  GameEventManager::TriggerGameOverWin();
  EXPECT_EQ(GameEventManager::state, "GameStateGameOverWin");
  GameEventManager::TriggerGamePause();
  EXPECT_EQ(GameEventManager::state, "GameStateGameOverWin") << "only start, win and loss change it";

  std::string seen;
  GameEventManager::GameStart += GameEvent(this, "s", [&] { seen = GameEventManager::state; });
  GameEventManager::TriggerGameStart();
  EXPECT_EQ(seen, "GameStatePlaying") << "the state is set before the raise";
  GameEventManager::TriggerGameOverLost();
  EXPECT_EQ(GameEventManager::state, "GameStateGameOverLost");
}

TEST_F(GameEventManagerTest, RemoveAllDelegatesKeepsBoardCreatedAndTheBarrier) {
  Listener l{"l"};
  for (auto* list : {&GameEventManager::GameStart, &GameEventManager::GameOverLost, &GameEventManager::GameOverWin,
                     &GameEventManager::GameInitialize, &GameEventManager::GamePause, &GameEventManager::GameUnpause,
                     &GameEventManager::BoardCreated})
    *list += GameEvent(&l, &Listener::onEvent);
  GameEventManager::MonoStarted += recordStarted("started");
  GameEventManager::MonoAllObjectWaitingHadBeenStarted += recordStarted("all");
  GameEventManager::TriggerGameStart();
  auto* screen = tw.world().createObject("GameScreen");
  GameEventManager::AddMonoObjectStartedToWaitFor(screen);

  GameEventManager::RemoveAllDelegates();
  gCalls.clear();
  GameEventManager::TriggerGameStart();
  GameEventManager::TriggerGameOverLost();
  GameEventManager::TriggerGameOverWin();
  GameEventManager::TriggerGameInitialize();
  GameEventManager::TriggerGamePause();
  GameEventManager::TriggerGameUnpause();
  GameEventManager::TriggerBoardCreated();
  GameEventManager::TriggerMonoStartedEvent(screen);
  // Of the seven lists only BoardCreated still answers, hence the single l. The started handler is
  // gone as well, while the barrier's handler still runs when the screen reports. The win was the
  // last of the three triggers that set the state.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"l", "all:none"}));
  EXPECT_EQ(GameEventManager::state, "GameStateGameOverWin");
}

TEST_F(GameEventManagerTest, BarrierOpensOnlyAfterEveryWaitingObjectReported) {
  GameEventManager::MonoStarted += recordStarted("started");
  GameEventManager::MonoAllObjectWaitingHadBeenStarted += recordStarted("all");
  auto* a = tw.world().createObject("A");
  auto* b = tw.world().createObject("B");
  auto* stranger = tw.world().createObject("Stranger");
  EXPECT_FALSE(GameEventManager::monoStartedEventObjectsToWaitFor.has_value());
  // The waiting list goes from unset to a, b, a. Each report takes out one matching entry: a
  // leaves b, a; the stranger matches nothing; b leaves a; the second report of a empties it and
  // opens the barrier. That last report logs two entries, so 3 + 2 = 5.
  GameEventManager::AddMonoObjectStartedToWaitFor(a);
  GameEventManager::AddMonoObjectStartedToWaitFor(b);
  GameEventManager::AddMonoObjectStartedToWaitFor(a);  // added twice: reports twice

  GameEventManager::TriggerMonoStartedEvent(a);
  GameEventManager::TriggerMonoStartedEvent(stranger);
  GameEventManager::TriggerMonoStartedEvent(b);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"started:A", "started:Stranger", "started:B"}));
  GameEventManager::TriggerMonoStartedEvent(a);
  EXPECT_EQ(gCalls.back(), "all:none");
  EXPECT_EQ(gCalls.size(), 5u);

  // Once the list is empty every report opens the barrier again, strangers too.
  gCalls.clear();
  GameEventManager::TriggerMonoStartedEvent(stranger);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"started:Stranger", "all:none"}));
}

TEST_F(GameEventManagerTest, DestroyedObjectsNeitherHoldTheBarrierNorReceiveEvents) {
  GameEventManager::MonoAllObjectWaitingHadBeenStarted += recordStarted("all");
  DerivedListener* listener = nullptr;
  engine::SceneObject *gone = nullptr, *screen = nullptr;
  tw.build([&](engine::World& w) {
    gone = w.createObject("Gone");
    screen = w.createObject("GameScreen");
    listener = w.createObject("Listener")->addComponent<DerivedListener>();
  });
  GameEventManager::AddMonoObjectStartedToWaitFor(gone);
  GameEventManager::AddMonoObjectStartedToWaitFor(screen);
  // Bound through the base class's operation; equal to itself for removal.
  GameEventManager::BoardCreated += GameEvent(listener, &ListenerBehaviour::OnBoardCreated);
  GameEventManager::BoardCreated += GameEvent(listener, &ListenerBehaviour::OnBoardCreated);
  GameEventManager::BoardCreated -= GameEvent(listener, &ListenerBehaviour::OnBoardCreated);
  GameEventManager::TriggerBoardCreated();
  EXPECT_EQ(gCalls, std::vector<std::string>{"behaviour"});

  gone->destroy();
  listener->object().destroy();
  // The frame lets both destructions finish before the events are raised.
  tw.frames(1);
  gCalls.clear();
  GameEventManager::TriggerBoardCreated();  // the stale registration is skipped, not called
  // The object gone was waited for but never reports; once destroyed it no longer counts, so the
  // screen's report alone opens the barrier. MonoStarted has no handler here, so no started entry
  // appears.
  GameEventManager::TriggerMonoStartedEvent(screen);
  EXPECT_EQ(gCalls, std::vector<std::string>{"all:none"});
}
