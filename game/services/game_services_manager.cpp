// GameServicesManager: buttons, signed-in state and forwarding.
#include "game/services/game_services_manager.h"

#include "engine/log.h"
#include "game/audio/sound_fx_manager.h"

namespace {

// Keeps one manager alive across scene loads and connects three buttons to a game service adapter.
// Button presses go out to the adapter, and its events come back to change the signed-in flag,
// switch the buttons and then notify the manager's own listeners. Scores and achievements are
// forwarded only when an adapter exists and the flag is set. A manager created while another is
// live hands over its scene's buttons and destroys itself. Adapter events reach the manager only
// after AttachServiceHandlers.
engine::SceneObject* findAnyNamed(engine::World& world, const char* name) {
  auto all = world.findAllNamed(name, true);
  return all.empty() ? nullptr : all.front();
}

void setShown(const engine::Weak<engine::SceneObject>& button, bool shown) {
  if (engine::SceneObject* o = button.get()) o->setActive(shown);
}

void playClick() {
  if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(fx->buttonClickSound);
}

// A signed-in player sees the page at once; anyone else is asked to sign in.
void showOrSignIn(GameServicesProxy* proxy, bool signedIn, void (GameServicesProxy::*show)()) {
  // With no adapter the press does nothing beyond the click sound its caller played.
  if (!proxy) return;
  if (signedIn) (proxy->*show)();
  else proxy->SignIn();
}

}  // namespace

const engine::OperationTable& GameServicesManager::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(Behaviour::operations())
          .op("OnLoginButtonClicked", &GameServicesManager::OnLoginButtonClicked)
          .op("OnLeaderboardButtonClicked", &GameServicesManager::OnLeaderboardButtonClicked)
          .op("OnAchievementButtonClicked", &GameServicesManager::OnAchievementButtonClicked);
  return table;
}

void GameServicesManager::onCreate() {
  // Looked up before the check for a live manager, because a copy needs them to hand over.
  loginGameServiceButton = findAnyNamed(world(), LOGIN_BUTTON_NAME);
  leaderboardButton = findAnyNamed(world(), LEADERBOARD_BUTTON_NAME);
  achievementButton = findAnyNamed(world(), ACHIEVEMENT_BUTTON_NAME);
  if (GameServicesManager* live = mInstance.get(); live && live != this) {
    engine::log::debug("GameServicesManager: another instance is live; destroying this copy");
    // The live manager's buttons went with the scene that made it: it takes
    // over this scene's buttons, so they do not stay up with nobody to hide them.
    live->loginGameServiceButton = loginGameServiceButton;
    live->leaderboardButton = leaderboardButton;
    live->achievementButton = achievementButton;
    // The live manager's own start-up hiding ran for the earlier buttons, so the new ones are
    // hidden here.
    live->HideAllButtons();
    object().destroy();
    return;
  }
  mInstance = this;
  world().keepAcrossLoads(&object());
}

void GameServicesManager::onEnable() { HideAllButtons(); }
void GameServicesManager::onFirstFrame() { HideAllButtons(); }

// A copy that gave way attached nothing and is not the instance, so both steps pass it by and the
// live manager stays registered.
void GameServicesManager::onDestroy() {
  if (GameServicesProxy* proxy = attachedProxy_.get()) {
    proxy->OnSignInSucceededEvent.Remove(signInSucceededId_);
    proxy->OnSignInFailedEvent.Remove(signInFailedId_);
    proxy->OnSignedOutEvent.Remove(signedOutId_);
    proxy->OnScoreSubmittedEvent.Remove(scoreSubmittedId_);
  }
  if (mInstance.get() == this) mInstance.reset();
}

void GameServicesManager::AttachServiceHandlers() {
  GameServicesProxy* proxy = gameServiceProxy.get();
  // Attaching the same adapter again is a no-op; otherwise every event would be handled twice.
  if (!proxy || attachedProxy_.get() == proxy) return;
  // The handlers live in the adapter, which may outlast this manager. Through the weak handle, a
  // late event finds nothing and is dropped.
  engine::Weak<GameServicesManager> self(this);
  auto forward = [self](void (GameServicesManager::*handler)()) {
    return [self, handler] {
      if (GameServicesManager* m = self.get()) (m->*handler)();
    };
  };
  signInSucceededId_ = proxy->OnSignInSucceededEvent.Add(forward(&GameServicesManager::OnSignInSucceeded));
  signInFailedId_ = proxy->OnSignInFailedEvent.Add(forward(&GameServicesManager::OnSignInFailed));
  signedOutId_ = proxy->OnSignedOutEvent.Add(forward(&GameServicesManager::OnSignedOut));
  scoreSubmittedId_ = proxy->OnScoreSubmittedEvent.Add(forward(&GameServicesManager::OnScoreSubmitted));
  // Remembered so that onDestroy removes the handlers from the adapter that holds them, even if
  // gameServiceProxy has since been changed.
  attachedProxy_ = proxy;
}

void GameServicesManager::HideAllButtons() {
  setShown(loginGameServiceButton, false);
  setShown(leaderboardButton, false);
  setShown(achievementButton, false);
}

// The gate for all reports: null unless there is an adapter and the player is signed in. Callers
// then drop the report silently; nothing is queued for a later sign-in.
GameServicesProxy* GameServicesManager::signedInProxy() const {
  GameServicesProxy* proxy = gameServiceProxy.get();
  return proxy && isSignedInToGameService ? proxy : nullptr;
}

// ---------------------------------------------------------------- reports

void GameServicesManager::SubmitScore(float score) {
  if (GameServicesProxy* proxy = signedInProxy()) proxy->SubmitScore(score, 0);
}

void GameServicesManager::SubmitScore(float score, const std::string& leaderboardId) {
  if (GameServicesProxy* proxy = signedInProxy()) proxy->SubmitScore(score, leaderboardId);
}

void GameServicesManager::UnlockAchievement(const std::string& achievementId) {
  if (GameServicesProxy* proxy = signedInProxy()) proxy->UnlockAchievement(achievementId);
}

// Unlocks each step of the ladder the score reaches: 35 unlocks those for 10, 20 and 30 and stops
// at 50. Lower steps are sent again on every call. The loop relies on the scores ascending and on
// each having an identifier at the same index.
void GameServicesManager::SubmiAchievement(float score) {
  GameServicesProxy* proxy = signedInProxy();
  if (!proxy || score < ACHIEVEMENT_SCORES[0]) return;
  for (size_t i = 0; i < ACHIEVEMENT_SCORES.size() && score >= ACHIEVEMENT_SCORES[i]; ++i)
    proxy->UnlockAchievement(GameServiceSettings::ACHIEVEMENT_IDS[i]);
}

// ---------------------------------------------------------------- buttons

void GameServicesManager::OnLoginButtonClicked() {
  playClick();
  // A press while already signed in only plays the click.
  if (isSignedInToGameService) return;
  loginGameServiceButtonWasClicked = true;
  // Hidden at once, so a second press cannot start another sign-in while this one is pending.
  setShown(loginGameServiceButton, false);
  if (GameServicesProxy* proxy = gameServiceProxy.get()) proxy->SignIn();
}

void GameServicesManager::OnLeaderboardButtonClicked() {
  playClick();
  showOrSignIn(gameServiceProxy.get(), isSignedInToGameService, &GameServicesProxy::ShowLeaderboard);
}

void GameServicesManager::OnAchievementButtonClicked() {
  playClick();
  showOrSignIn(gameServiceProxy.get(), isSignedInToGameService, &GameServicesProxy::ShowAchievement);
}

// ---------------------------------------------------------------- adapter events

void GameServicesManager::OnSignInSucceeded() {
  setShown(loginGameServiceButton, false);
  GameServicesProxy* proxy = gameServiceProxy.get();
  // The event alone is not enough: the adapter is asked as well, and if it disagrees the login
  // button comes back and the flag is left as it was.
  const bool signedIn = proxy && proxy->IsSignedIn();
  if (signedIn) {
    isSignedInToGameService = true;
    setShown(achievementButton, true);
    setShown(leaderboardButton, true);
  } else {
    setShown(loginGameServiceButton, true);
  }
  // Raised last, so listeners find the flag set and the buttons already switched.
  if (signedIn && OnSignInSucceededEvent.HasListeners()) OnSignInSucceededEvent.Raise();
}

void GameServicesManager::OnSignInFailed() { engine::log::debug("GameServices: sign-in failed"); }

// The flag is cleared before listeners are told, so a score submitted from one of them is dropped.
void GameServicesManager::OnSignedOut() {
  isSignedInToGameService = false;
  setShown(loginGameServiceButton, true);
  setShown(achievementButton, false);
  setShown(leaderboardButton, false);
  OnSignedOutEvent.Raise();
}

void GameServicesManager::OnScoreSubmitted() { OnScoreSubmittedEvent.Raise(); }
void GameServicesManager::OnAchievementUpdated() { OnAchievementUpdatedEvent.Raise(); }

namespace services {
// With a manager already live, the pointer returned belongs to a copy that destroys its object on
// creation; GetInstance gives the one to keep using.
GameServicesManager* createGameServicesManager(engine::World& world) {
  engine::World::BuildScope scope(world);
  return world.createObject("GameServicesManager")->addComponent<GameServicesManager>();
}
}  // namespace services
