// Shared set-up for the sound manager tests: a headless world with its own
// preference store, synthetic clips of chosen lengths, and builders for the
// two managers as the scenes make them.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_fx_manager.h"
#include "support/test_world.h"

namespace audio_testing {

inline engine::ClipPtr clipOf(double seconds, const std::string& name = "clip") {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = 44100;
  clip->samples.assign(static_cast<size_t>(seconds * 44100), 0.1f);
  return clip;
}

inline SoundFxManager* makeEffects(testing_support::TestWorld& w, const std::string& name = "SoundFxManager") {
  SoundFxManager* manager = nullptr;
  w.build([&](engine::World& world) {
    engine::SceneObject* o = world.createObject(name);
    o->addComponent<engine::AudioSource>();
    manager = o->addComponent<SoundFxManager>();
  });
  return manager;
}

inline MusicManager* makeMusic(testing_support::TestWorld& w, engine::ClipPtr clip = nullptr,
                               const std::string& name = "MusicManager") {
  MusicManager* manager = nullptr;
  w.build([&](engine::World& world) {
    engine::SceneObject* o = world.createObject(name);
    auto* source = o->addComponent<engine::AudioSource>();
    source->setClip(std::move(clip));
    source->setLoop(true);
    manager = o->addComponent<MusicManager>();
  });
  return manager;
}

inline engine::AudioSource* sourceOf(PooledAudioSource* voice) { return voice ? voice->audioSource.get() : nullptr; }

}  // namespace audio_testing
