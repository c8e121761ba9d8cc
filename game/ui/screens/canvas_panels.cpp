// The canvas panels and the canvas volume slider.
#include "game/ui/screens/canvas_panels.h"

#include "engine/render/animation.h"
#include "engine/render/canvas.h"
#include "engine/scene_object.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_fx_manager.h"

// Shows and hides canvas panels through the "Running" parameter of an animation controller, and
// sets a volume slider to its starting value. Show and Hide are published by name on top of the
// base behaviour's table, so they can be called without the concrete type. Every use of the
// controller is null-checked, so a panel without one ignores both calls.
const engine::OperationTable& CanvasPanel::operations() const {
  static const engine::OperationTable table = engine::OperationTable::extending(engine::Behaviour::operations())
                                                  .op("Show", &CanvasPanel::Show)
                                                  .op("Hide", &CanvasPanel::Hide);
  return table;
}

// A controller set beforehand wins; the lookup only fills an empty handle.
void CanvasPanel::onCreate() {
  if (!dialogAnimator) dialogAnimator = object().getComponent<engine::AnimationController>();
}

void CanvasPanel::Show() {
  if (engine::AnimationController* animator = dialogAnimator.get()) animator->setTrigger("Running");
}

void CanvasPanel::Hide() {
  stopAllTasks();
  if (engine::AnimationController* animator = dialogAnimator.get()) animator->setBool("Running", false);
}

void CanvasPanel::SetTitleText(const std::string& message) { setChildText("TitleText", message); }
void CanvasPanel::SetText(const std::string& message) { setChildText("Text", message); }

// A missing child, or one without a text label, leaves the panel as it was.
void CanvasPanel::setChildText(const char* child, const std::string& message) {
  if (engine::SceneObject* o = object().find(child))
    if (auto* text = o->getComponent<engine::TextLabel>()) text->text = message;
}

void CanvasVolumeSlider::onFirstFrame() {
  if (audioSourceHolderName.empty()) return;
  auto* slider = object().getComponent<engine::CanvasSlider>();
  if (!slider) return;
  SoundFxManager* fx = SoundFxManager::GetInstance();
  // Without a sound manager the slider falls back to 1, full volume.
  const float effects = fx ? fx->globalVolume : 1.0f;
  // Set without notifying: starting the slider must not store the volume again.
  if (world().find(audioSourceHolderName)) slider->setValueWithoutNotify(effects);
  // This runs after the lookup by object name, so the two known names get their volume whether or
  // not such an object exists. For "music" it also replaces an effects volume set just above. With
  // another name that matches no object, the slider is left untouched.
  if (audioSourceHolderName == "music") {
    MusicManager* music = MusicManager::GetInstance();
    slider->setValueWithoutNotify(music ? music->globalVolume : MusicManager::DEFAULT_VOLUME);
  } else if (audioSourceHolderName == "sound") {
    slider->setValueWithoutNotify(effects);
  }
}
