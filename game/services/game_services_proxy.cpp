// The game-service adapters and their events.
#include "game/services/game_services_proxy.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/services/social_platform.h"

// ---------------------------------------------------------------- event

int GameServiceEvent::Add(Handler handler) {
  // Ids count up from 1 and are not reused: after adding 1 and 2 and removing 1, the next handler
  // gets 3, so a stale id cannot detach a later handler.
  const int id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void GameServiceEvent::Remove(int id) {
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

// A copy, so a handler may add or remove handlers while it runs.
void GameServiceEvent::Raise() const {
  // The round is fixed here: a handler removed by an earlier one still runs this time, and one
  // added during the round waits for the next Raise.
  const auto handlers = handlers_;
  // Calling an empty std::function would throw, so empty handlers are skipped.
  for (const auto& [id, handler] : handlers)
    if (handler) handler();
}

// ---------------------------------------------------------------- base

void GameServicesProxy::OnSignInSucceeded() {
  if (OnSignInSucceededEvent.HasListeners()) OnSignInSucceededEvent.Raise();
}
void GameServicesProxy::OnSignInFailed() {
  if (OnSignInFailedEvent.HasListeners()) OnSignInFailedEvent.Raise();
}
void GameServicesProxy::OnSignedOut() {
  if (OnSignedOutEvent.HasListeners()) OnSignedOutEvent.Raise();
}
void GameServicesProxy::OnScoreSubmitted() {
  if (OnScoreSubmittedEvent.HasListeners()) OnScoreSubmittedEvent.Raise();
}

// ---------------------------------------------------------------- GameCircle

void GameCircleProxy::onCreate() { world().keepAcrossLoads(&object()); }

void GameCircleProxy::SignIn() { engine::log::debug("GameCircle: sign-in asked for"); }

void GameCircleProxy::SubmitScore(float score, const std::string& leaderboardName) {
  engine::log::debug("GameCircle: score " + std::to_string(score) + " for " + leaderboardName);
}

void GameCircleProxy::OnSignInSucceeded() {
  // Set before the base raises the event, so a handler that reads the field already finds it true.
  isSignedIn = true;
  GameServicesProxy::OnSignInSucceeded();
}

// Goes through the virtual method, so the field is updated as well as the event raised.
void GameCircleProxy::ServiceReadyHandler() { OnSignInSucceeded(); }

void GameCircleProxy::ServiceNotReadyHandler(const std::string& error) {
  engine::log::debug("GameCircle: service not ready: " + error);
  // The event carries no arguments, so the error text reaches only the log.
  OnSignInFailed();
}

void GameCircleProxy::SubmitScoreSucceeded(const std::string&) { OnScoreSubmitted(); }

void GameCircleProxy::SubmitScoreFailed(const std::string& leaderboardId, const std::string& error) {
  // A failed score is only logged; no event is raised for it.
  engine::log::debug("GameCircle: score for " + leaderboardId + " failed: " + error);
}

// ---------------------------------------------------------------- Game Center

void GameCenter::SignIn() {
  // The answer may come after this adapter is gone, so the callback holds a weak handle and drops
  // the answer when it yields null. The offline platform answers before Authenticate returns, so
  // there the failure event is raised inside SignIn itself.
  engine::Weak<GameCenter> self(this);
  social::platform().Authenticate([self](bool success) {
    GameCenter* center = self.get();
    if (!center) return;
    if (!success) {
      engine::log::debug("GameCenter: authentication failed");
      center->OnSignInFailed();
      return;
    }
    // Only logs what arrives; the sign-in event below does not wait for it.
    social::platform().LoadAchievements([](std::vector<std::string> achievements) {
      if (achievements.empty()) engine::log::debug("GameCenter: no achievements found");
      else engine::log::debug("GameCenter: " + std::to_string(achievements.size()) + " achievements");
    });
    center->OnSignInSucceeded();
  });
}

void GameCenter::UnlockAchievement(const std::string& achievementId) {
  // The id is captured by value because the callback may run after the caller's string is gone.
  social::platform().ReportProgress(achievementId, 100, [achievementId](bool success) {
    engine::log::debug("GameCenter: achievement " + achievementId + (success ? " reported" : " not reported"));
  });
}

void GameCenter::SubmitScore(float score, const std::string& myLeaderboardId) {
  // The cast drops the fraction: 99.9 is reported as 99.
  social::platform().ReportScore(static_cast<long long>(score), myLeaderboardId, [myLeaderboardId](bool success) {
    engine::log::debug("GameCenter: score for " + myLeaderboardId + (success ? " reported" : " not reported"));
  });
}

void GameCenter::ShowAchievement() { social::platform().ShowAchievementsUI(); }
void GameCenter::ShowLeaderboard() { social::platform().ShowLeaderboardUI(); }

void GameCenter::LoadLeaderboardScores(const std::string& leaderboardId) {
  social::platform().LoadScores(leaderboardId, [](std::vector<long long> scores) {
    for (long long s : scores) engine::log::debug("GameCenter: score " + std::to_string(s));
  });
}

// ---------------------------------------------------------------- social platform

namespace social {
namespace {
// Built on first use and returned by reference, so setPlatform can replace the pointer itself.
std::shared_ptr<SocialPlatform>& current() {
  static std::shared_ptr<SocialPlatform> p = std::make_shared<OfflineSocialPlatform>();
  return p;
}
}  // namespace

// The reference does not keep the platform alive; fetch it anew after setPlatform.
SocialPlatform& platform() { return *current(); }
void setPlatform(std::shared_ptr<SocialPlatform> newPlatform) {
  // Null brings back an offline platform, so the pointer that platform() dereferences is never
  // empty.
  current() = newPlatform ? std::move(newPlatform) : std::make_shared<OfflineSocialPlatform>();
}

}  // namespace social
