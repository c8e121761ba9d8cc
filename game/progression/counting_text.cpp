// Counting labels: the tweened count, its per-step redraw and sound, and the
// completion notice to the listeners.
#include "game/progression/counting_text.h"

#include "engine/audio/audio_source.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "game/audio/sound_fx_manager.h"
#include "game/util/util.h"

// Runs a number or a time towards its target on a linear tween and shows it in a label. Starting a
// count stops the one before, stores the range and hands each tween value to a step method, which
// plays the tick when the shown value changes. On completion the tween calls OnCountingEnded by
// the name registered here, which plays the end sound and notifies the listeners. Both kinds of
// counter share one tween id, so an object runs one count at a time. Listeners must be added
// before the count ends to hear of it.
const engine::OperationTable& CountingText::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(Behaviour::operations()).op("OnCountingEnded", &CountingText::OnCountingEnded);
  return table;
}

void CountingText::onCreate() {
  if (!textField) textField = object().getComponent<engine::TextLabel>();
}

void CountingText::onFirstFrame() { SetText("0"); }

void CountingText::SetText(const std::string& text) {
  if (auto* label = textField.get()) label->text = text;
}

void CountingText::AddListener(engine::SceneObject* listener) {
  if (!listener) return;
  if (!audioSource) audioSource = object().getComponent<engine::AudioSource>();
  // A listener added twice is still told once per count.
  for (const auto& known : listeners)
    if (known.get() == listener) return;
  listeners.emplace_back(listener);
}

void CountingText::PlayClip(const engine::ClipPtr& clip) {
  if (!clip) return;
  // The counter's own source when it has one, so a fast count does not take
  // over the shared voice pool; otherwise the effects player.
  if (auto* source = audioSource.get()) {
    source->setClip(clip);
    source->play();
  } else if (auto* fx = SoundFxManager::GetInstance()) {
    fx->Play(clip);
  }
}

void CountingText::StopCountingTween() {
  if (countingTween_ != 0) engine::tween::stop(countingTween_);
  // Zero stands for no running tween, which makes a second stop harmless.
  countingTween_ = 0;
}

// A count runs evenly and tells the listeners when it ends.
engine::TweenOptions CountingText::CountTweenOptions(float seconds) {
  engine::TweenOptions options;
  options.duration = seconds;
  options.ease = engine::Ease::Linear;
  options.onComplete = engine::TweenCallback::named("OnCountingEnded", *this);
  return options;
}

void CountingText::StartCounting(int initial, int target, float seconds, const std::string& newSuffix) {
  StopCountingTween();
  initialValue = initial;
  targetValue = target;
  // Because the current value starts at the initial one, a first step with that value neither
  // ticks nor rewrites the label.
  currentValue = initial;
  timeInSeconds = seconds;
  suffix = newSuffix;
  const engine::TweenOptions options = CountTweenOptions(seconds);
  countingTween_ = engine::tween::valueTo(object(), initial, target, options, [this](int v) { OnCountingStep(v); });
}

void CountingText::OnCountingStep(int value) {
  if (value == currentValue) return;
  PlayClip(countingAudioClip);
  currentValue = value;
  SetText(std::to_string(value) + suffix);
}

void CountingText::OnCountingEnded() {
  // Cleared before the listeners are told, so that a new count started by one of them keeps its
  // id.
  countingTween_ = 0;
  PlayClip(endCountingAudioClip);
  // A listener may add or drop listeners while it is told.
  const auto toTell = listeners;
  for (const auto& listener : toTell)
    if (auto* o = listener.get()) o->send("OnCountingCompleted", engine::Value(&object()));
}

void TimeCountingText::StartCountingTime(float initial, float target, float seconds, const std::string& newSuffix,
                                         const std::string& newPrefix) {
  StopCountingTween();
  timeString.clear();
  timeInitialValue = initial;
  timeTargetValue = target;
  timeCurrentValue = initial;
  timeInSeconds = seconds;
  suffix = newSuffix;
  prefix = newPrefix;
  const engine::TweenOptions options = CountTweenOptions(seconds);
  countingTween_ =
      engine::tween::valueTo(object(), initial, target, options, [this](float v) { OnTimeCountingStep(v); });
}

void TimeCountingText::OnTimeCountingStep(float seconds) {
  // The value compared is the one at which the text last changed, not that of the previous step.
  if (seconds == timeCurrentValue) return;
  const std::string text = Util::GetTimeTextFromSeconds(seconds);
  // Many steps give the same time text, so the tick follows the text and not the raw seconds.
  if (text != timeString) {
    PlayClip(countingAudioClip);
    timeString = text;
    timeCurrentValue = seconds;
  }
  SetText(prefix + text + suffix);
}
