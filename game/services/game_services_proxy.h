// GameServicesProxy: the adapter base between the game-service front
// (GameServicesManager) and one online game service, with its events; and
// the adapters: GameCircleProxy (Amazon GameCircle), GooglePlayProxy and
// GameCircle (nothing beyond the base) and GameCenter (through the social
// interface in game/services/social_platform.h). This configuration leaves
// the service switched off: no adapter is set on the manager and no call
// reaches a service. Owned by the game-services layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"

// A multicast event without arguments. Handlers are removed by the id that
// adding them gave; removing an id that is not attached does nothing.
class GameServiceEvent {
 public:
  using Handler = std::function<void()>;
  int Add(Handler handler);
  void Remove(int id);
  bool HasListeners() const { return !handlers_.empty(); }
  void Raise() const;

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

class GameServicesProxy : public engine::Behaviour {
 public:
  GameServiceEvent OnSignInSucceededEvent;
  GameServiceEvent OnSignInFailedEvent;
  GameServiceEvent OnSignedOutEvent;
  GameServiceEvent OnScoreSubmittedEvent;

  // 1, 2 and 7: the creation, destruction and drawing hooks are the
  // behaviour's onCreate, onDestroy and onGui.
  virtual void SignIn() {}
  virtual void SignOut() {}
  virtual void ShowLeaderboard() {}
  virtual void ShowAchievement() {}
  virtual void OnSignInSucceeded();
  virtual void OnSignInFailed();
  virtual void OnSignedOut();
  virtual void OnScoreSubmitted();
  virtual bool IsSignedIn() { return false; }
  virtual void SubmitScore(float /*score*/, int /*leaderboardIndex*/) {}
  virtual void SubmitScore(float /*score*/, const std::string& /*leaderboardName*/) {}
  virtual void UnlockAchievement(int /*achievementIndex*/) {}
  virtual void UnlockAchievement(const std::string& /*achievementId*/) {}
};

class GameCircleProxy : public GameServicesProxy {
 public:
  bool isSignedIn = false;
  bool usesLeaderboards = true;
  bool usesAchievements = false;
  bool usesWhispersync = true;

  void onCreate() override;
  void onDestroy() override {}
  void onGui() override {}
  void SignIn() override;
  void SignOut() override {}
  void ShowLeaderboard() override {}
  void ShowAchievement() override {}
  void OnSignInSucceeded() override;
  void OnSignInFailed() override { GameServicesProxy::OnSignInFailed(); }
  void OnSignedOut() override { GameServicesProxy::OnSignedOut(); }
  void OnScoreSubmitted() override { GameServicesProxy::OnScoreSubmitted(); }
  bool IsSignedIn() override { return false; }
  void SubmitScore(float, int) override {}
  void SubmitScore(float score, const std::string& leaderboardName) override;
  void UnlockAchievement(int) override {}
  void UnlockAchievement(const std::string&) override {}

  // The service's answers.
  void ServiceReadyHandler();
  void ServiceNotReadyHandler(const std::string& error);
  void SubmitScoreSucceeded(const std::string& leaderboardId);
  void SubmitScoreFailed(const std::string& leaderboardId, const std::string& error);
};

class GooglePlayProxy : public GameServicesProxy {};
class GameCircle : public GameServicesProxy {};

// Game Center through the social interface. Its operations reach the social
// interface also when called through the adapter base.
class GameCenter : public GameServicesProxy {
 public:
  int highScoreInt = 1000;
  bool gameOver = false;

  void SignIn() override;
  void UnlockAchievement(const std::string& achievementId) override;
  void SubmitScore(float score, const std::string& myLeaderboardId) override;
  void ShowAchievement() override;
  void ShowLeaderboard() override;
  // The leaderboard listing only logs the scores it receives.
  void LoadLeaderboardScores(const std::string& leaderboardId);
};
