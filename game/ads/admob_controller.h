// AdMobController: the one working ad network adapter. Everything is
// class-wide and lives for the run: one banner, one interstitial and the
// shared rewarded video of the ad client (game/ads/ad_network_client.h).
// Every request is built anew with the stored consent choice and the content
// rating; interstitial and banner reloads are paced; a rewarded video's
// results go to the scene's RewardAdListeners.
//
// The client's events may come from another thread: the handlers set the
// atomic flags below and post anything that touches the scene or the ad
// objects to the main-thread queue (game/ads/ad_event_queue.h), which runs at
// the end of the frame. Owned by the advertising layer.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "game/ads/ad_network_client.h"

class AdMobController : public engine::Behaviour {
 public:
  // ---- class-wide state ----
  static inline int numOfTimesFullscreenIsLoaded = 0;
  static inline std::atomic<bool> hasShownTheCurrentlyLoadedInterstitial{true};
  static inline std::atomic<bool> isRewardVideoLoaded{false};
  static inline std::atomic<bool> isRewardVideoShown{false};
  // Game-clock seconds of the last interstitial load request; 0 = never.
  static inline float lastInterstitialTimestamp = 0;
  static inline bool isInitialized = false;
  static inline float lastBannerTimestamp = 0;
  static inline std::unique_ptr<ad_network::BannerView> bannerView;
  static inline std::unique_ptr<ad_network::InterstitialAd> interstitial;
  static inline std::atomic<bool> isInterstitialOpen{false};
  static inline std::atomic<bool> isBannerLoaded{false};
  // The client's shared video (owned by the client).
  static inline ad_network::RewardedVideo* rewardBasedVideo = nullptr;
  // "1": requests ask for non-personalised ads.
  static inline std::string npa = "1";
  static inline bool isBannerSetToVisibleByApp = false;
  static const std::vector<std::string> testDevices;
  static inline bool TEST_MODE = false;
  static inline std::atomic<bool> isRewardVideoCompleted{false};

  static constexpr float BANNER_RELOAD_SECONDS = 60;
  static constexpr float INTERSTITIAL_WINDOW_SECONDS = 180;
  static constexpr int MAX_INTERSTITIAL_LOADS_PER_WINDOW = 5;
  static constexpr const char* CONSENT_KEY = "GDPR_npa";
  static constexpr const char* CONTENT_RATING = "T";

  // ---- operations ----
  static void Initialize();
  static void SetConsent(const std::string& new_consent);
  static void ShowBannerAd();
  static void ShowTopBannerAd();
  static void HideBannerAd();
  static void DisposeBannerAd();
  static void CreateFullscreen();
  static void ShowFullscreen();
  static bool IsFullscreenLoaded();
  static bool IsFullscreenReady() { return IsFullscreenLoaded(); }
  static bool IsInterstitialOpen() { return isInterstitialOpen; }
  static void DisposeInterstitial();
  static void CreateRewardBasedVideo();
  static bool IsRewardReady();
  static void ShowRewardVideo();
  static void DisposeRewardBasedVideo();
  static void DisposeAllAds();

  void onFirstFrame() override;

  // Back to the state of a fresh run, with the current client's objects
  // forgotten (tests, and whoever installs another client).
  static void ResetState();

 private:
  static void RequestBanner(bool isTopBanner);
  static void RequestInterstitial();
  static void RequestRewardBasedVideo();
  static ad_network::AdRequest createAdRequest();
  static void ShowInterstitial();
  static void ShowBannerView();
  static void HideBannerView();
  static void ShowBanner(bool isTopBanner);

  static ad_network::AdEventHandlers bannerHandlers(unsigned generation);
  static ad_network::AdEventHandlers interstitialHandlers(unsigned generation);
  static ad_network::RewardedVideoEventHandlers rewardedVideoHandlers();

  // Which banner and interstitial are current: an event of a replaced one
  // is ignored.
  static inline std::atomic<unsigned> bannerGeneration{0};
  static inline std::atomic<unsigned> interstitialGeneration{0};
};
