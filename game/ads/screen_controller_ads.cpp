// The screen base's advertising operations: preparing ads, the banner's show
// and hide points, the paced interstitial with its order of networks, and the
// rewarded video. Every screen shares the state; a failure inside an adapter
// is dropped and the screen goes on as if no ad had been asked for.
#include <exception>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/ads/admob_controller.h"
#include "game/ads/switched_off_ad_controllers.h"
#include "game/ui/screen_controller.h"
#include "game/util/util.h"

namespace {

int drawPercent() {
  static engine::Random random;
  return random.range(0, 100);
}

void dropFailure(const char* where, const std::exception& e) {
  engine::log::debug(std::string("Ads: ") + where + ": " + e.what());
}

}  // namespace

void ScreenController::SetUpAdvertisements() { SetupAds(); }

void ScreenController::SetupAds() {
  try {
    AdMobController::CreateFullscreen();
    HeyZapController::LoadFullscreen();
  } catch (const std::exception& e) {
    dropFailure("preparing the interstitial", e);
  }
  AdMobController::CreateRewardBasedVideo();
}

void ScreenController::ShowBannerAd(bool shouldBeOnTop) {
  if (Util::IsKindle()) return;
  wasBannerActive = true;
  try {
    if (shouldBeOnTop) AdMobController::ShowTopBannerAd();
    else AdMobController::ShowBannerAd();
  } catch (const std::exception& e) {
    dropFailure("showing the banner", e);
  }
}

void ScreenController::HideBannerAd() {
  if (Util::IsKindle()) return;
  wasBannerActive = false;
  try {
    AdMobController::HideBannerAd();
  } catch (const std::exception& e) {
    dropFailure("hiding the banner", e);
  }
}

void ScreenController::RehowBannerAdAfterFocus() {
  if (!wasBannerActive) return;
  HideBannerAd();
  ShowBannerAd(true);
}

void ScreenController::onFocus(bool hasFocus) {
  if (!hasFocus) return;
  cancelCall(REHOW_BANNER_CALL);
  callLater(REHOW_BANNER_CALL, 1.0f);
}

void ScreenController::ShowInterstitial(bool shouldIgnoreLastDisplayTime) {
  const float now = engine::time().time();
  const float gap = now - lastInterstitialDisplayTimeInSeconds;
  if (!shouldIgnoreLastDisplayTime) {
    if (engine::time().unscaledTime() < delayPerInterstitial) return;
    if (gap < delayPerInterstitial) return;
  }
  try {
    if (HeyZapController::IsFullscreenLoaded() && drawPercent() < 25) {
      HeyZapController::ShowFullscreen();
      return;
    }
    if (!AdMobController::IsFullscreenLoaded()) {
      if (drawPercent() <= 94 && AdBuddizController::IsFullscreenLoaded()) {
        AdBuddizController::ShowFullscreen();
        return;
      }
      if (drawPercent() < 80 && VideoAdsController::IsFullscreenLoaded()) {
        VideoAdsController::ShowFullscreen();
        return;
      }
      if (!AdMobController::IsFullscreenLoaded()) return;
    }
    AdMobController::ShowFullscreen();
    lastInterstitialDisplayTimeInSeconds = now;
  } catch (const std::exception& e) {
    dropFailure("showing an interstitial", e);
  }
}

bool ScreenController::IsInterstitialOpen() const { return AdMobController::IsInterstitialOpen(); }

bool ScreenController::IsRewardAdAvailable() const { return AdMobController::IsRewardReady(); }

void ScreenController::ShowRewardAd() {
  lastInterstitialDisplayTimeInSeconds = engine::time().time();
  AdMobController::ShowRewardVideo();
}

void ScreenController::DisposeAllAds() {
  wasBannerActive = false;
  AdMobController::DisposeAllAds();
}
