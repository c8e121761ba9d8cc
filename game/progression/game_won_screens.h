// The screens after the last level: GameWonScreenController (the game-won
// scene with the maker's links), WinGameScreenController (a game-won screen
// with a bottom bar navigable by keys) and WinBoardController (a win panel
// that drops in over a scene). Owned by progression.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "game/ui/screen_controller.h"

namespace engine {
class ParticleEffect;
}

// The maker's addresses. Configuration, handed to the screens by the scene
// builders; the addresses here are the defaults the game ships with.
struct MakerLinks {
  std::string twitterPage = "https://twitter.example/fennelharbor";
  std::string facebookPage = "https://facebook.example/fennelharbor";
  std::string appsPage = "https://fennelharbor.example/apps/";
  // The ad network's own link; none in this configuration.
  std::string freeGamesPage;
};
const MakerLinks& defaultMakerLinks();

class GameWonScreenController : public ScreenController {
 public:
  engine::ClipPtr winGameSound;
  engine::ClipPtr winGameSound2;
  MakerLinks links = defaultMakerLinks();

  void onFirstFrame() override;
  void HandleButtonClick(GenericButton& button) override;

 private:
  void OpenPage(const std::string& url, const char* what);
};

class WinGameScreenController : public ScreenController {
 public:
  void onFirstFrame() override;
  void update() override;
  void HandleButtonClick(GenericButton& button) override;
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class WinBoardController : public ScreenController {
 public:
  engine::Weak<ScreenController> gameScreenController;
  engine::Weak<engine::ParticleEffect> particle;

  static constexpr float SHOW_SECONDS = 0.5f;
  static constexpr float HIDE_SECONDS = 3.5f;
  static constexpr float HIDE_DROP = 120.0f;

  void onCreate() override;
  void onFirstFrame() override;
  void Show() override;
  void Hide() override;
  void ShowWithoutTween();
  void HandleButtonClick(GenericButton& button) override;

  const engine::OperationTable& operations() const override;
};
