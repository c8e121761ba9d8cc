// GameServicesManager: the game's front to an online game service. It owns
// the title screen's sign-in, leaderboard and achievements buttons, keeps
// whether the player is signed in, and forwards scores and achievements to
// the adapter set on its scene object (`gameServiceProxy`).
//
// Switched off in this configuration: the buttons are hidden on the first
// frame and nothing attaches the manager to the adapter's events, so it
// never becomes signed in and no score or achievement call goes out. Calling
// AttachServiceHandlers() and showing the buttons switches it on. Owned by
// the game-services layer.
#pragma once

#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "game/services/game_services_proxy.h"

// The service's identifiers for this game (placeholders of the service's
// 18-character form until the game is registered with a service).
struct GameServiceSettings {
  static inline std::array<std::string, 5> ACHIEVEMENT_IDS = {
      "CgkIAAAAAAAAAAEQAQ", "CgkIAAAAAAAAAAEQAg", "CgkIAAAAAAAAAAEQAw", "CgkIAAAAAAAAAAEQBA", "CgkIAAAAAAAAAAEQBQ",
  };
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class GameServicesManager : public engine::Behaviour {
 public:
  static constexpr const char* LOGIN_BUTTON_NAME = "LoginGameServiceButton";
  static constexpr const char* LEADERBOARD_BUTTON_NAME = "LeaderboardButton";
  static constexpr const char* ACHIEVEMENT_BUTTON_NAME = "AchievementButton";
  // The score each achievement of the ladder needs, in order.
  static constexpr std::array<float, 5> ACHIEVEMENT_SCORES = {10, 20, 30, 50, 100};

  engine::Weak<engine::SceneObject> loginGameServiceButton, leaderboardButton, achievementButton;
  // Set in the scene; none in this configuration.
  engine::Weak<GameServicesProxy> gameServiceProxy;
  bool isSignedInToGameService = false;
  bool loginGameServiceButtonWasClicked = false;

  GameServiceEvent OnSignInSucceededEvent, OnSignInFailedEvent, OnSignedOutEvent, OnScoreSubmittedEvent,
      OnAchievementUpdatedEvent;

  static GameServicesManager* GetInstance() { return mInstance.get(); }

  bool IsSignedIn() const { return isSignedInToGameService; }
  bool IsAvailable() const { return gameServiceProxy.get() != nullptr; }
  void SubmitScore(float score);
  void SubmitScore(float score, const std::string& leaderboardId);
  void UnlockAchievement(const std::string& achievementId);
  void SubmiAchievement(float score);
  void OnLoginButtonClicked();
  void OnLeaderboardButtonClicked();
  void OnAchievementButtonClicked();

  // Switches the service on: the manager hears the adapter's sign-in,
  // sign-out and score events. Nothing calls it in this configuration.
  void AttachServiceHandlers();

  void onCreate() override;
  void onEnable() override;
  void onFirstFrame() override;
  void onDestroy() override;
  const engine::OperationTable& operations() const override;

 private:
  void OnSignInSucceeded();
  void OnSignInFailed();
  void OnSignedOut();
  void OnScoreSubmitted();
  void OnAchievementUpdated();
  void HideAllButtons();
  GameServicesProxy* signedInProxy() const;

  static inline engine::Weak<GameServicesManager> mInstance;
  // The ids of the four attached handlers (0: not attached).
  int signInSucceededId_ = 0, signInFailedId_ = 0, signedOutId_ = 0, scoreSubmittedId_ = 0;
  engine::Weak<GameServicesProxy> attachedProxy_;
};

namespace services {
// The "GameServicesManager" object (no adapter set) for a scene that carries
// the three buttons; it finds them by name on creation.
GameServicesManager* createGameServicesManager(engine::World& world);
}  // namespace services
