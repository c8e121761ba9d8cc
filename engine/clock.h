// The one clock of the engine: scaled game time (stops at time scale 0),
// unscaled real time, per-frame deltas, frame count, time since the scene
// loaded and the target frame rate. Advanced only by World::step.
#pragma once

namespace engine {

class Clock {
 public:
  float time() const { return static_cast<float>(time_); }
  double timePrecise() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimePrecise() const { return unscaledTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  long frameCount() const { return frameCount_; }
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The fixed step the headless runner uses: one frame at the target rate.
  float fixedFrameDelta() const { return 1.0f / (targetFrameRate_ > 0 ? targetFrameRate_ : 60); }

  // Longest step a single frame may advance game time (a stalled window must not
  // make timers jump by seconds).
  static constexpr float kMaxDelta = 1.0f / 3.0f;
  // Float steps do not add up exactly (100 x 0.01f falls short of 1): a wait,
  // delayed call or tween that is due within this margin counts as due.
  static constexpr double kDueMargin = 1e-5;

  void advance(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    float clamped = realDelta > kMaxDelta ? kMaxDelta : realDelta;
    deltaTime_ = clamped * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
  }
  void markLevelLoaded() { levelLoadTime_ = time_; }

 private:
  double time_ = 0, unscaledTime_ = 0, levelLoadTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  long frameCount_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace engine
