// GameEventManager: the state-setting triggers and the start-up barrier.
#include "game/ui/game_event_manager.h"

#include "engine/log.h"

void GameEventManager::TriggerGameStart() {
  state = GameStatePlaying;
  GameStart.raise();
}

void GameEventManager::TriggerGameOverLost() {
  state = GameStateGameOverLost;
  GameOverLost.raise();
}

void GameEventManager::TriggerGameOverWin() {
  state = GameStateGameOverWin;
  GameOverWin.raise();
}

void GameEventManager::AddMonoObjectStartedToWaitFor(engine::SceneObject* object) {
  if (!monoStartedEventObjectsToWaitFor) monoStartedEventObjectsToWaitFor.emplace();
  monoStartedEventObjectsToWaitFor->push_back(engine::Weak<engine::SceneObject>(object));
}

void GameEventManager::TriggerMonoStartedEvent(engine::SceneObject* object) {
  MonoStarted.raise(object);

  if (!monoStartedEventObjectsToWaitFor) {
    // Nobody asked to be waited for: there is nothing to hold the barrier shut.
    engine::log::debug("GameEventManager: a start was reported before any object was added to the wait list");
    monoStartedEventObjectsToWaitFor.emplace();
  }
  auto& waitList = *monoStartedEventObjectsToWaitFor;
  // An object destroyed before it could report never will: it must not keep
  // the barrier shut for the next scene.
  std::erase_if(waitList, [](const engine::Weak<engine::SceneObject>& w) { return !w; });
  if (object) {
    for (auto it = waitList.begin(); it != waitList.end(); ++it) {
      if (it->get() == object) {
        waitList.erase(it);
        break;
      }
    }
  }
  if (waitList.empty()) MonoAllObjectWaitingHadBeenStarted.raise(static_cast<engine::SceneObject*>(nullptr));
}

void GameEventManager::RemoveAllDelegates() {
  GameUnpause.clear();
  GamePause.clear();
  GameInitialize.clear();
  GameOverWin.clear();
  GameOverLost.clear();
  GameStart.clear();
  MonoStarted.clear();
}

void GameEventManager::ResetForTesting() {
  RemoveAllDelegates();
  BoardCreated.clear();
  MonoAllObjectWaitingHadBeenStarted.clear();
  state = GameStateGenerating;
  monoStartedEventObjectsToWaitFor.reset();
}
