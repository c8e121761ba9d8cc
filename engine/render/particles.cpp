// The particle emitter's simulation.
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Simulates particles on the CPU. Playing arms the emitter, and each update first ages and moves
// the live particles, then spends the time step on the start delay, the steady rate and the timed
// bursts. Stopping or rewinding resets the cycle, but only rewinding removes particles.
void ParticleEmitter::play() {
  if (playing_) return;
  playing_ = true;
  // The update walks the bursts with a single index, so they must be in time order.
  std::stable_sort(settings_.bursts.begin(), settings_.bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  if (time_ == 0) delayLeft_ = settings_.startDelay;
}

// A stopped effect starts its cycle afresh when played again; what is already
// out keeps flying.
void ParticleEmitter::stop() {
  playing_ = false;
  time_ = 0;
  emitCarry_ = 0;
  nextBurst_ = 0;
}

// Leaves the playing flag alone, so a running effect starts over and a stopped one stays stopped.
void ParticleEmitter::rewind() {
  particles_.clear();
  time_ = 0;
  emitCarry_ = 0;
  nextBurst_ = 0;
  delayLeft_ = settings_.startDelay;
}

float ParticleEmitter::random01() {
  // xorshift32: cheap, and the same sequence on every run.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, giving values from 0 up to but not including 1.
  return (rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::emit(int count, const Mat4& world) {
  const auto& s = settings_;
  // At the particle limit the rest of the request is dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < s.maxParticles; ++i) {
    Vec3 dir;
    if (s.shape == ParticleShape::Sphere) {
      float z = random01() * 2 - 1, a = random01() * 2 * kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {r * std::cos(a), r * std::sin(a), z};
    } else {
      // The square root spreads directions evenly over the cone, which opens around +y, instead of
      // crowding its axis.
      float spread = s.coneAngle * kDegToRad * std::sqrt(random01()), a = random01() * 2 * kPi;
      dir = {std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a)};
    }
    Particle p;
    p.position = dir * (s.radius * random01());
    p.velocity = dir * random(s.startSpeed);
    // Placed once at birth, so later movement of the object leaves these particles behind.
    if (s.space == SimulationSpace::World) {
      p.position = world.transformPoint(p.position);
      p.velocity = world.transformVector(p.velocity);
    }
    p.lifetime = std::max(0.001f, random(s.startLifetime));
    p.startSize = random(s.startSize);
    p.rotation = random(s.startRotation);
    p.startColor = s.startColor;
    particles_.push_back(p);
  }
}

void ParticleEmitter::update(float dt, const Mat4& world) {
  if (dt < 0) dt = 0;
  // Age and move what is out, whether or not the effect still emits.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= settings_.gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (!playing_) return;

  float step = dt;
  if (delayLeft_ > 0) {
    // With 0.3 s of delay left and a 0.5 s step, the remaining 0.2 s goes to emission.
    float used = std::min(delayLeft_, step);
    delayLeft_ -= used;
    step -= used;
    if (step <= 0) return;
  }
  const auto& s = settings_;
  const float duration = std::max(0.001f, s.duration);
  // Runs at least once so that a zero step still fires bursts due at time 0.
  for (;;) {
    // Cuts the step at the end of the cycle: at time 0.9 of 1, a step of 0.3 runs as 0.1, then 0.2
    // in the next cycle.
    float slice = std::min(step, duration - time_);
    float end = time_ + slice;
    if (emissionEnabled_) {
      // Fractions carry over: at 25 per second, a 0.1 s slice gives 2.5, so 2 come out now and 3
      // next time.
      emitCarry_ += s.rateOverTime * slice;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      emit(n, world);
    }
    while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= end) {
      // Bursts that fall due while emission is off are skipped for this cycle.
      if (emissionEnabled_) emit(s.bursts[nextBurst_].count, world);
      ++nextBurst_;
    }
    time_ = end;
    step -= slice;
    if (time_ >= duration) {
      if (!s.looping) {
        stop();
        return;
      }
      time_ = 0;
      nextBurst_ = 0;
    }
    if (step <= 0) break;
  }
}

float ParticleEmitter::sizeOf(const Particle& p) const {
  return p.startSize * lerp(settings_.sizeAtBirth, settings_.sizeAtDeath, std::clamp(p.lifeFraction(), 0.0f, 1.0f));
}

Color ParticleEmitter::colorOf(const Particle& p) const {
  return p.startColor * lerp(settings_.colorAtBirth, settings_.colorAtDeath, std::clamp(p.lifeFraction(), 0.0f, 1.0f));
}

}  // namespace engine
