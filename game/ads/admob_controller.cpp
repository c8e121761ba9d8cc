// AdMobController: initialisation, consent, requests, banner, interstitial
// pacing and the rewarded video.
#include "game/ads/admob_controller.h"

#include <exception>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "game/ads/ad_event_queue.h"
#include "game/ads/ad_unit_settings.h"
#include "game/ads/reward_ad_listener.h"

namespace {

float gameClock() { return engine::time().time(); }

std::string failureText(const std::exception& e) { return std::string("Ads: ") + e.what(); }

void tellRewardListeners(void (RewardAdListener::*call)()) {
  engine::World* world = engine::World::current();
  if (!world) return;
  for (RewardAdListener* listener : world->findAll<RewardAdListener>()) (listener->*call)();
}

}  // namespace

// Only used in test mode; the values are of the network's test-device form.
const std::vector<std::string> AdMobController::testDevices = {
    "A4C123B1612DD272D1371C17149D4395", "36B3216FDAEEB975729FAE923D5A4FD1", "2AABFE228F219E9CB0EB53F16947CCF2",
    "5EC84D8DBC74254770F58904DBA41ECC", "CC3FC1626E53A13043B026C48BBF33FE", "FF9243A8F506B40928B5B7A767C76FB0",
    "08F86BEBB2737F6A6F0FB23C6F5DA2CE", "C255404E4FB440034D6608697A8D41BE", "D440E50454F31AF3176813E02EA68EF7",
    "86E4D3CEA27D26934B484E73CF575DCA", "D6BA2B0AEE0CA923732881584D8C4FA2", "815D2802827283E0AD84173581569969",
    "E58B081006F7E3DFC967A64CB14028D5", "12C9791E558E08BAA7196B50AC2F8670", "2824C1C099724CAF4941D4072014B3CE",
    "107F80E222F828767EFC2F91624A8940", "F1F836F99EEE3692F09E2E8C662248B4", "83B7FFC050FEC94DBCA3A0AAC36098B2",
    "CC2BD818319478DA6BD0C621DE49F145", "FDA9988C79FC35526F7EAED46725A2A7", "B860DCD6C8A1F8B46287CCED9041DFF0",
    "2CEE737443E210471948D33296C87009", "E8A7F770D9106FD287DB7F1ADBC60926", "F6967E7893F57FD14C1604D115CEA325",
    "2AABFE228F219E9CB0EB53F16947CCF2", "FF9243A8F506B40928B5B7A767C76FB0", "86E4D3CEA27D26934B484E73CF575DCA",
    "2824C1C099724CAF4941D4072014B3CE", "B860DCD6C8A1F8B46287CCED9041DFF0",
};

// ---------------------------------------------------------------- set-up and consent

void AdMobController::Initialize() {
  // Every request passes here first, so the queue runs in whichever world is current.
  if (engine::World* world = engine::World::current()) ad_events::attachToWorld(*world);
  if (!isInitialized) {
    try {
      ad_network::AdNetworkClient& client = ad_network::client();
      client.SetiOSAppPauseOnBackground(true);
      client.Initialize(AdUnitSettings::AdMobAndroidAppId);
      rewardBasedVideo = &client.SharedRewardedVideo();
      isInitialized = true;
    } catch (const std::exception& e) {
      engine::log::warning(failureText(e) + " (initialisation; tried again on the next request)");
    }
  }
  SetConsent(engine::prefs().getString(CONSENT_KEY, "npa"));
}

// Personalised ads only on an explicit "pa": a missing, damaged or unknown
// stored value never counts as the player's agreement.
void AdMobController::SetConsent(const std::string& new_consent) { npa = new_consent == "pa" ? "0" : "1"; }

ad_network::AdRequest AdMobController::createAdRequest() {
  ad_network::AdRequestBuilder builder;
  if (TEST_MODE) {
    builder.AddTestDevice("SIMULATOR");
    for (const std::string& device : testDevices) builder.AddTestDevice(device);
  }
  if (npa == "1") builder.AddExtra("npa", "1");
  builder.AddExtra("max_ad_content_rating", CONTENT_RATING);
  return builder.Build();
}

void AdMobController::onFirstFrame() {
  world().keepAcrossLoads(&object());
  try {
    rewardBasedVideo = &ad_network::client().SharedRewardedVideo();
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
  }
}

// ---------------------------------------------------------------- banner

void AdMobController::ShowBannerAd() { ShowBanner(false); }
void AdMobController::ShowTopBannerAd() { ShowBanner(true); }

void AdMobController::ShowBanner(bool isTopBanner) {
  try {
    isBannerSetToVisibleByApp = true;
    if (isBannerLoaded) {
      ShowBannerView();
      return;
    }
    const float now = gameClock();
    if (bannerView && lastBannerTimestamp != 0 && now - lastBannerTimestamp < BANNER_RELOAD_SECONDS) return;
    lastBannerTimestamp = now;
    RequestBanner(isTopBanner);
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
  }
}

void AdMobController::RequestBanner(bool isTopBanner) {
  Initialize();
  const std::string& unitId = TEST_MODE ? AdUnitSettings::SampleBannerId : AdUnitSettings::AdMobAndroidBannerId;
  isBannerLoaded = false;
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
  const unsigned generation = ++bannerGeneration;
  bannerView =
      ad_network::client().CreateBannerView(unitId, ad_network::AdSize::SmartBanner,
                                            isTopBanner ? ad_network::AdPosition::Top : ad_network::AdPosition::Bottom);
  if (!bannerView) return;
  bannerView->SetHandlers(bannerHandlers(generation));
  bannerView->LoadAd(createAdRequest());
}

ad_network::AdEventHandlers AdMobController::bannerHandlers(unsigned generation) {
  ad_network::AdEventHandlers h;
  h.loaded = [generation] {
    if (generation == bannerGeneration) isBannerLoaded = true;
  };
  h.failedToLoad = [](const std::string& message) { engine::log::debug("Ads: banner failed to load: " + message); };
  h.opening = [] { engine::log::debug("Ads: banner opened"); };
  h.closed = [] { engine::log::debug("Ads: banner closed"); };
  h.leftApplication = [] { engine::log::debug("Ads: banner left the application"); };
  return h;
}

void AdMobController::HideBannerAd() {
  if (!isBannerSetToVisibleByApp) return;
  isBannerSetToVisibleByApp = false;
  Initialize();
  try {
    HideBannerView();
  } catch (const std::exception& e) {
    engine::log::warning(failureText(e) + " (hiding the banner)");
  }
}

void AdMobController::ShowBannerView() {
  if (bannerView) bannerView->Show();
}

void AdMobController::HideBannerView() {
  if (bannerView) bannerView->Hide();
}

void AdMobController::DisposeBannerAd() {
  HideBannerAd();
  isBannerLoaded = false;
  try {
    if (bannerView) bannerView->Destroy();
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
  }
  bannerView.reset();
  ++bannerGeneration;
}

// ---------------------------------------------------------------- interstitial

void AdMobController::CreateFullscreen() {
  try {
    const float now = gameClock();
    if (now - lastInterstitialTimestamp > INTERSTITIAL_WINDOW_SECONDS) numOfTimesFullscreenIsLoaded = 0;
    const bool mayReplaceUsedOne =
        numOfTimesFullscreenIsLoaded < MAX_INTERSTITIAL_LOADS_PER_WINDOW && hasShownTheCurrentlyLoadedInterstitial;
    if (!(mayReplaceUsedOne || lastInterstitialTimestamp == 0 || !interstitial)) return;
    RequestInterstitial();
    isInterstitialOpen = false;
    hasShownTheCurrentlyLoadedInterstitial = false;
    lastInterstitialTimestamp = now;
    ++numOfTimesFullscreenIsLoaded;
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
  }
}

void AdMobController::RequestInterstitial() {
  Initialize();
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
  const unsigned generation = ++interstitialGeneration;
  interstitial = ad_network::client().CreateInterstitial(AdUnitSettings::AdMobAndroidInterstitialId);
  if (!interstitial) return;
  interstitial->SetHandlers(interstitialHandlers(generation));
  interstitial->LoadAd(createAdRequest());
}

ad_network::AdEventHandlers AdMobController::interstitialHandlers(unsigned generation) {
  ad_network::AdEventHandlers h;
  h.loaded = [generation] {
    if (generation == interstitialGeneration) hasShownTheCurrentlyLoadedInterstitial = false;
  };
  // Dropped on the main thread, and only if it is still the current one.
  h.failedToLoad = [generation](const std::string& message) {
    engine::log::debug("Ads: interstitial failed to load: " + message);
    ad_events::post([generation] {
      if (generation != interstitialGeneration || !interstitial) return;
      try {
        interstitial->Destroy();
      } catch (const std::exception& e) {
        engine::log::debug(failureText(e));
      }
      interstitial.reset();
    });
  };
  h.opening = [] { engine::log::debug("Ads: interstitial opened"); };
  h.closed = [] { isInterstitialOpen = false; };
  h.leftApplication = [] { engine::log::debug("Ads: interstitial left the application"); };
  return h;
}

void AdMobController::ShowFullscreen() {
  try {
    if (hasShownTheCurrentlyLoadedInterstitial) {
      CreateFullscreen();
      return;
    }
    hasShownTheCurrentlyLoadedInterstitial = true;
    ShowInterstitial();
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
  }
}

void AdMobController::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    isInterstitialOpen = true;
  } else {
    engine::log::debug("Ads: the interstitial is not ready yet");
  }
}

bool AdMobController::IsFullscreenLoaded() {
  try {
    return interstitial && interstitial->IsLoaded();
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
    return false;
  }
}

void AdMobController::DisposeInterstitial() {
  try {
    if (interstitial) interstitial->Destroy();
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
  }
  interstitial.reset();
  ++interstitialGeneration;
  hasShownTheCurrentlyLoadedInterstitial = true;
  lastInterstitialTimestamp = 0;
}

// ---------------------------------------------------------------- rewarded video

void AdMobController::CreateRewardBasedVideo() { RequestRewardBasedVideo(); }

void AdMobController::RequestRewardBasedVideo() {
  Initialize();
  if (AdUnitSettings::AdMobAndroidRewardedId.empty() || !rewardBasedVideo) return;
  try {
    // The library's own answer: a video shown and closed before its reward
    // is no longer loaded, so the next request reloads it.
    if (rewardBasedVideo->IsLoaded()) return;
    rewardBasedVideo->SetHandlers(rewardedVideoHandlers());
    rewardBasedVideo->LoadAd(createAdRequest(), AdUnitSettings::AdMobAndroidRewardedId);
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
  }
}

ad_network::RewardedVideoEventHandlers AdMobController::rewardedVideoHandlers() {
  ad_network::RewardedVideoEventHandlers h;
  h.loaded = [] {
    isRewardVideoLoaded = true;
    isRewardVideoShown = false;
    isRewardVideoCompleted = false;
  };
  h.failedToLoad = [](const std::string& message) {
    engine::log::debug("Ads: rewarded video failed to load: " + message);
  };
  h.opening = [] { isRewardVideoShown = true; };
  h.started = [] { isRewardVideoShown = true; };
  h.rewarded = [](const std::string&, double) {
    isRewardVideoCompleted = true;
    ad_events::post([] { tellRewardListeners(&RewardAdListener::OnRewardVideoCompleted); });
  };
  h.closed = [] {
    if (!isRewardVideoCompleted) return;
    ad_events::post([] {
      tellRewardListeners(&RewardAdListener::OnRewardVideoClosed);
      isRewardVideoLoaded = false;
      RequestRewardBasedVideo();
    });
  };
  h.leftApplication = [] { engine::log::debug("Ads: rewarded video left the application"); };
  return h;
}

bool AdMobController::IsRewardReady() {
  try {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
    return false;
  }
}

void AdMobController::ShowRewardVideo() {
  if (!IsRewardReady()) return;
  isRewardVideoShown = true;
  try {
    rewardBasedVideo->Show();
  } catch (const std::exception& e) {
    engine::log::debug(failureText(e));
  }
}

void AdMobController::DisposeRewardBasedVideo() { isRewardVideoShown = true; }

void AdMobController::DisposeAllAds() {
  DisposeBannerAd();
  DisposeRewardBasedVideo();
  DisposeInterstitial();
}

// ---------------------------------------------------------------- reset

void AdMobController::ResetState() {
  ad_events::clear();
  bannerView.reset();
  interstitial.reset();
  rewardBasedVideo = nullptr;
  numOfTimesFullscreenIsLoaded = 0;
  hasShownTheCurrentlyLoadedInterstitial = true;
  isRewardVideoLoaded = false;
  isRewardVideoShown = false;
  lastInterstitialTimestamp = 0;
  isInitialized = false;
  lastBannerTimestamp = 0;
  isInterstitialOpen = false;
  isBannerLoaded = false;
  npa = "1";
  isBannerSetToVisibleByApp = false;
  TEST_MODE = false;
  isRewardVideoCompleted = false;
  ++bannerGeneration;
  ++interstitialGeneration;
}
