// AdsController keeps the scene object that carries the ad adapters alive
// across scene loads, and the scene builders' helper that makes that object.
// Owned by the advertising layer.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "game/ads/ad_network_client.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class AdsController : public engine::Behaviour {
 public:
  // Nothing reads it.
  bool isAdVisible = false;

  static AdsController* Instance() { return _instance.get(); }

  void onCreate() override;
  void onDestroy() override;

 private:
  static inline engine::Weak<AdsController> _instance;
};

namespace ads {

// The "AdsController" root object with the adapters (AdsController,
// AdMobController, HeyZapController, AdBuddizController). Every scene builder
// may call it: after the first scene the new copy removes itself and the
// live one goes on.
engine::SceneObject* createAdManagers(engine::World& world);

// Back to a fresh run of the ad layer: the screens' shared ad state, the
// AdMob adapter's state and queue, and the client (the offline one unless
// `client` is given). For tests and for installing another client at
// start-up.
void resetAdLayer(std::shared_ptr<ad_network::AdNetworkClient> client = nullptr);

}  // namespace ads
