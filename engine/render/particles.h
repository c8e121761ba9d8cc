// A CPU particle emitter: continuous rate and timed bursts, lifetime, speed,
// size and colour over life, gravity, a cone or sphere shape, local or world
// simulation. The ParticleEffect component wraps one and draws its particles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

struct ParticleBurst {
  float time = 0;  // seconds into the effect's cycle
  int count = 10;
};

struct FloatRange {
  float min = 1, max = 1;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape { Cone, Sphere };
enum class SimulationSpace { Local, World };

struct ParticleSettings {
  float duration = 5;  // one cycle, seconds
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  FloatRange startRotation{0.0f};  // degrees about the view axis
  Color startColor = Color::white();
  float gravity = 0;        // world units per second squared, pulls along -y
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25;  // degrees off the local +y axis
  float radius = 0;      // emission from within this radius
  SimulationSpace space = SimulationSpace::Local;
  // Multipliers over the particle's life, from birth to death (linear).
  float sizeAtBirth = 1, sizeAtDeath = 1;
  Color colorAtBirth = Color::white(), colorAtDeath = Color::white();
  std::uint32_t seed = 1;  // fixed seed: the same effect looks the same each run
};

struct Particle {
  Vec3 position;  // local or world, as the settings say
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  float rotation = 0;
  Color startColor;
  float lifeFraction() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleEmitter {
 public:
  ParticleEmitter() = default;
  explicit ParticleEmitter(ParticleSettings s) : settings_(std::move(s)), rng_(settings_.seed ? settings_.seed : 1) {}

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  void play();
  // Stops emitting; particles already out live to the end of their lives.
  void stop();
  void clear() { particles_.clear(); }
  // Back to time 0 of the cycle with no particles (bursts will fire again).
  void rewind();
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  void setEmissionEnabled(bool on) { emissionEnabled_ = on; }
  bool emissionEnabled() const { return emissionEnabled_; }
  float time() const { return time_; }

  // Advances by dt seconds. `emitterWorld` places new particles in world
  // space (and is ignored for local simulation).
  void update(float dt, const Mat4& emitterWorld = Mat4::identity());

  const std::vector<Particle>& particles() const { return particles_; }
  size_t particleCount() const { return particles_.size(); }
  // Current size and colour of a particle, with the over-life curves applied.
  float sizeOf(const Particle& p) const;
  Color colorOf(const Particle& p) const;

 private:
  void emit(int count, const Mat4& emitterWorld);
  float random01();
  float random(FloatRange r) { return r.min + (r.max - r.min) * random01(); }

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emissionEnabled_ = true;
  float time_ = 0;  // within the cycle, after the start delay
  float delayLeft_ = 0;
  float emitCarry_ = 0;  // fractional particles owed by the rate
  size_t nextBurst_ = 0;
  std::uint32_t rng_ = 1;
};

}  // namespace engine
