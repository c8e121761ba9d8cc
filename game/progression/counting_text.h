// CountingText and TimeCountingText: labels that count a number (or a time in
// seconds) up to a target on a tween, tick a sound as the shown value changes
// and tell their listeners when they are done. The end-of-level dialog chains
// its score presentation on these callbacks. Owned by progression.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/tween.h"

namespace engine {
class AudioSource;
class TextLabel;
}  // namespace engine

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class CountingText : public engine::Behaviour {
 public:
  void onCreate() override;
  void onFirstFrame() override;

  void SetText(const std::string& text);
  void AddListener(engine::SceneObject* listener);
  void StartCounting(int initial, int target, float timeInSeconds, const std::string& suffix);

  const engine::OperationTable& operations() const override;

  int targetValue = 0;
  int currentValue = 0;
  int initialValue = 0;
  float timeInSeconds = 0;
  // The label written to: the one on this object (mesh or plain); may be absent.
  engine::Weak<engine::TextLabel> textField;
  // Objects told "OnCountingCompleted" with this counter's object; made on first use.
  std::vector<engine::Weak<engine::SceneObject>> listeners;
  engine::Weak<engine::AudioSource> audioSource;
  engine::ClipPtr endCountingAudioClip;
  engine::ClipPtr countingAudioClip;
  std::string suffix;
  std::string prefix;

 protected:
  void PlayClip(const engine::ClipPtr& clip);
  void OnCountingStep(int value);
  void OnCountingEnded();
  void StopCountingTween();
  engine::TweenOptions CountTweenOptions(float seconds);
  engine::TweenId countingTween_ = 0;
};

class TimeCountingText : public CountingText {
 public:
  float timeTargetValue = 0;
  float timeCurrentValue = 0;
  float timeInitialValue = 0;
  // The time text shown last; "" before the first step of a count.
  std::string timeString;

  void StartCountingTime(float initial, float target, float timeInSeconds, const std::string& suffix,
                         const std::string& prefix);

 private:
  void OnTimeCountingStep(float seconds);
};
