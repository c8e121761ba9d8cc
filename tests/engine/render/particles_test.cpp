// The CPU particle emitter: rate, bursts, lifetime, stop, emission switch,
// rewind and the over-life curves.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

using namespace engine;

// Steps the emitter at a fixed dt. The 1e-4 slack keeps rounding in the summed t from adding a
// step, so 0.25 s is 15 updates at 1/60.
static void run(ParticleEmitter& e, float seconds, float dt = 1.0f / 60) {
  for (float t = 0; t < seconds - 1e-4f; t += dt) e.update(dt);
}

TEST(ParticleEmitter, RateEmitsOverTimeAndParticlesDieAtTheirLifetime) {
  ParticleSettings s;
  s.rateOverTime = 20;
  s.startLifetime = 0.5f;
  ParticleEmitter e(s);
  e.play();
  run(e, 0.25f);
  EXPECT_EQ(e.particleCount(), 5u);
  run(e, 1.0f);
  EXPECT_NEAR(static_cast<int>(e.particleCount()), 10, 1);  // steady state: rate x lifetime
  // Stopping ends emission but leaves live particles to age out, so isAlive outlasts isPlaying;
  // 0.6 s then exceeds the 0.5 s lifetime.
  e.stop();
  EXPECT_FALSE(e.isPlaying());
  EXPECT_TRUE(e.isAlive());
  run(e, 0.6f);
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_FALSE(e.isAlive());
}

TEST(ParticleEmitter, BurstsFireOncePerCycleAndAgainAfterRewind) {
  ParticleSettings s;
  s.rateOverTime = 0;
  // Listed out of time order, so firing must not depend on the list being sorted. The long
  // lifetime below lets counts add up: 3 by 0.1 s, 10 by 0.6 s, 13 by 1.1 s.
  s.bursts = {{0.5f, 7}, {0.0f, 3}};
  s.duration = 1;
  s.startLifetime = 10;
  ParticleEmitter e(s);
  e.play();
  run(e, 0.1f);
  EXPECT_EQ(e.particleCount(), 3u);
  run(e, 0.5f);
  EXPECT_EQ(e.particleCount(), 10u);
  run(e, 0.5f);  // next cycle's burst at 0
  EXPECT_EQ(e.particleCount(), 13u);
  e.rewind();
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_EQ(e.time(), 0.0f);
  // No second play() is needed: rewind leaves the emitter playing, and the burst at 0 fires again.
  e.update(0.01f);
  EXPECT_EQ(e.particleCount(), 3u);
}

TEST(ParticleEmitter, EmissionOffNonLoopingEndAndCap) {
  ParticleSettings s;
  s.rateOverTime = 100;
  s.looping = false;
  s.duration = 0.5f;
  s.startLifetime = 10;
  s.maxParticles = 20;
  ParticleEmitter e(s);
  e.setEmissionEnabled(false);
  e.play();
  run(e, 0.2f);
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_TRUE(e.isPlaying());
  // About 0.3 s of the 0.5 s cycle is left, enough for 30 particles at rate 100, so the cap of 20
  // is what limits the count.
  e.setEmissionEnabled(true);
  run(e, 1.0f);
  EXPECT_EQ(e.particleCount(), 20u);  // capped
  EXPECT_FALSE(e.isPlaying());        // the single cycle is over
  e.clear();
  EXPECT_EQ(e.particleCount(), 0u);
}

TEST(ParticleEmitter, SpeedGravityAndOverLifeCurves) {
  ParticleSettings s;
  s.rateOverTime = 0;
  s.bursts = {{0, 1}};
  s.coneAngle = 0;
  s.startSpeed = 2;
  s.gravity = 0;
  s.startLifetime = 1;
  s.sizeAtBirth = 1;
  s.sizeAtDeath = 0;
  s.colorAtDeath = {1, 1, 1, 0};
  s.space = SimulationSpace::World;
  ParticleEmitter e(s);
  e.play();
  // A zero-length step fires the burst at time 0 without ageing or moving the particle. The next
  // update passes no transform, so x stays 10 only because world-space particles keep their birth
  // place.
  e.update(0.0f, Mat4::translation({10, 0, 0}));
  ASSERT_EQ(e.particleCount(), 1u);
  e.update(0.5f);
  const Particle& p = e.particles()[0];
  EXPECT_NEAR(p.position.x, 10, 1e-4);  // born at the emitter's world position
  EXPECT_NEAR(p.position.y, 1, 1e-4);   // along local +y at speed 2
  // At age 0.5 of lifetime 1, size and alpha are both halfway from 1 to 0.
  EXPECT_NEAR(e.sizeOf(p), 0.5f, 1e-4);
  EXPECT_NEAR(e.colorOf(p).a, 0.5f, 1e-4);
}
