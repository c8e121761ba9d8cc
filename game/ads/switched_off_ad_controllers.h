// The ad networks this configuration leaves switched off. Each keeps the
// operation names its callers use, reports that nothing is loaded and does
// nothing when asked to show; no call ever leaves the game. IAdController is
// the template of the operations an adapter offers. Owned by the advertising
// layer.
#pragma once

#include <map>
#include <string>

#include "engine/behaviour.h"

class IAdController {
 public:
  static bool IsFullscreenLoaded() { return false; }
  static void LoadFullscreen() {}
  static void ShowFullscreen() {}
  static void HideBannerAd() {}
  static void ShowTopBannerAd() {}
  static void ShowBannerAd() {}
  static void OnBannerClicked();
  static void OnBannerLoaded();

 private:
  static void OnFullscreenLoaded() {}
};

// The video ad network.
class VideoAdsController : public IAdController {
 public:
  static inline bool isInintialized = false;
  static inline bool TEST_MODE = false;
};

class HeyZapController : public engine::Behaviour {
 public:
  static bool IsFullscreenLoaded() { return false; }
  static void LoadFullscreen() {}
  static void ShowFullscreen() {}
  static void HideBannerAd() {}
  static void ShowTopBannerAd() {}
  static void ShowBannerAd() {}

  void onCreate() override;
};

class AdBuddizController : public engine::Behaviour {
 public:
  static bool IsFullscreenLoaded() { return false; }
  static void ShowFullscreen() {}

  void onFirstFrame() override;
};

// The service's callbacks, which only log.
class RevMobListener {
 public:
  virtual ~RevMobListener() = default;
  virtual void AdDidReceive(const std::string& placementId);
  virtual void AdDidFail(const std::string& placementId);
  virtual void AdDisplayed(const std::string& placementId);
  virtual void UserClickedInTheAd(const std::string& placementId);
  virtual void UserClosedTheAd(const std::string& placementId);
  virtual void InstallDidReceive(const std::string& message);
  virtual void InstallDidFail(const std::string& message);
};

class RevMobController : public engine::Behaviour, public RevMobListener {
 public:
  // Platform key ("Android", "IOS") to the service's application id; nothing
  // reads it while the adapter is off.
  static const std::map<std::string, std::string> REVMOB_APP_IDS;

  static bool IsEnabled() { return false; }
  static void CreateAdLink() {}
  static void ShowAdLink() {}
  static void ShowPopup() {}
  static void CreateFullScreen() {}
  static void ShowFullScreen() {}
  static void HideBannerAd() {}
  static void ShowTopBannerAd() {}
  static void ShowBannerAd() {}

  void SessionIsStarted();
  void SessionNotStarted(const std::string& message);
  void EulaIsShown();
  void EulaAccepted();
  void EulaRejected();
};
