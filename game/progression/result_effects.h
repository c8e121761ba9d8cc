// The small presentation behaviours of the result screens: EndStarScript (a
// star or label that pops in), PulsationScript (a one-shot punch of a label)
// and StarDisplayController (stars shown one after another with a message
// each). They animate on real time, like every interface animation, so they
// play whatever the time scale. Owned by progression.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {
class TextLabel;
}

class EndStarScript : public engine::Behaviour {
 public:
  engine::Vec3 originalScale{1, 1, 1};
  // Set in the scene: the width, in the parent's units and centred on the
  // parent's x = 0, that the pop may fill at its biggest (a label inside a
  // panel); 0 lets it grow by the full factor.
  float fitWidth = 0;

  static constexpr float GROW_FACTOR = 2.5f;
  static constexpr float GROW_SECONDS = 0.2f;
  static constexpr float SETTLE_SECONDS = 0.3f;

  void onFirstFrame() override;
  void Show();
  void Hide();
  void StartGlowing();
  // How many times its settled size the pop grows to: GROW_FACTOR, or less
  // where that would take the drawing past `fitWidth`.
  float growFactor();

 private:
  void CaptureScaleOnce();
  void SetRendererOn(bool on);
  bool scaleCaptured_ = false;
};

class PulsationScript : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  float speed = 0.5f;
  float delayTime = 0;
  engine::Vec3 targetScale{0.2f, 0.2f, 0};
  int numberOfTimes = 1;
  bool shouldLoop = false;
  // ---- state ----
  engine::Vec3 originalScale{1, 1, 1};

  static constexpr const char* PULSATE_TASK = "Pulsate";

  void onFirstFrame() override;
  void StartPulsating();
  const engine::OperationTable& operations() const override;

 private:
  engine::Task Pulsate();
  void Punch();
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class StarDisplayController : public engine::Behaviour {
 public:
  static constexpr int MAX_STARS = 3;
  static constexpr float FIRST_STAR_DELAY = 2.0f;
  static constexpr float STAR_SECONDS = 2.0f;

  void onCreate() override;
  void onEnable() override;
  void ShowStars(int numberOfStars, const std::vector<std::string>& starMessages);
  const engine::OperationTable& operations() const override;

  // ---- set in the scene ----
  std::vector<engine::Weak<engine::SceneObject>> starObjs;
  std::vector<engine::ClipPtr> starSounds;
  // ---- state ----
  std::vector<engine::Vec3> originalScale;
  std::vector<std::string> messages;
  engine::Weak<engine::TextLabel> messageText;
  bool messageIsMeshText = false;
  int numOfStars = 0;
  int currentStarIndex = 0;

 private:
  void AnimateCurrentStar();
  void EndCurrentStar();
  bool scalesCaptured_ = false;
};
