// RewardAdListener: the base of every behaviour that hears about rewarded
// videos. The advertising code (or the board, when no video is available)
// calls OnRewardVideoCompleted and then OnRewardVideoClosed on every listener
// of the scene; those calls may come from another thread, so a listener only
// sets a flag and acts on its next frame. Owned by the ads subsystem; the
// listeners that grant rewards live with what they grant.
#pragma once

#include "engine/behaviour.h"

class RewardAdListener : public engine::Behaviour {
 public:
  virtual void OnRewardVideoCompleted() {}
  virtual void OnRewardVideoClosed() {}
};
