// The particle effect component: a CPU emitter advanced each frame in game
// time and drawn as camera-facing quads.
#pragma once

#include "engine/behaviour.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class ParticleEffect : public Behaviour, public Drawable {
 public:
  ParticleEmitter emitter;
  TextureRef texture;  // none: a soft round dot
  BlendMode blend = BlendMode::Alpha;
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool useUnscaledTime = false;

  void play() {
    touched_ = true;
    emitter.play();
  }
  void stop() {
    touched_ = true;
    emitter.stop();
  }
  void clear() {
    touched_ = true;
    emitter.clear();
  }
  // Back to time 0 with no particles out; the next frames replay its bursts.
  void rewind() {
    touched_ = true;
    emitter.rewind();
  }
  bool isPlaying() const { return emitter.isPlaying(); }
  bool isAlive() const { return emitter.isAlive(); }
  void setEmissionEnabled(bool on) {
    touched_ = true;
    emitter.setEmissionEnabled(on);
  }
  bool emissionEnabled() const { return emitter.emissionEnabled(); }
  ParticleSettings& settings() { return emitter.settings(); }

  void onCreate() override;
  void update() override;
  Component& drawableComponent() override { return *this; }
  void draw(RenderContext& context) override;

  // The dot used when an effect has no texture of its own.
  static TextureRef defaultDot();

 private:
  // Play-on-awake yields to whoever controlled the effect before it woke
  // (a tile stops its effects while it is created).
  bool touched_ = false;
};

}  // namespace engine
