// The reward listeners of the play loop (the base is game/ads/
// reward_ad_listener.h): the hint listener makes the scene's hint button
// unlimited and says so; the shuffle listener makes the side bar's shuffle
// button unlimited. Owned by the play loop.
#pragma once

#include <atomic>

#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"
#include "game/ads/reward_ad_listener.h"

// What the two kinds share: the flag, the per-frame check and the sound.
class RewardGrantingListener : public RewardAdListener {
 public:
  // Set in the scene.
  engine::ClipPtr afterBonusVideoSound;
  std::atomic<bool> shouldHandleRewardEarned{false};

  void OnRewardVideoCompleted() override;
  void OnRewardVideoClosed() override { shouldHandleRewardEarned = true; }
  void update() override;

 protected:
  virtual engine::Task grantReward() = 0;
  static constexpr const char* GRANT_TASK = "grantReward";
};

class HintButtonRewardAdListener : public RewardGrantingListener {
 protected:
  engine::Task grantReward() override;
};

class ShuffleButtonRewardAdListener : public RewardGrantingListener {
 protected:
  engine::Task grantReward() override;
};
