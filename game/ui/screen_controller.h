// ScreenController: the base of every full screen (and of boards that behave
// like screens). On top of a section it fits the main camera to the design
// aspect, measures the safe area, switches the music to the screen's tune,
// pauses and resumes through the time scale, applies the two volume messages
// and flushes the preference store when the application quits. Also the pause
// panel and the loading panel. Owned by the UI framework.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/camera.h"
#include "engine/render/texture.h"
#include "engine/task.h"
#include "game/ui/section_controller.h"

class ScreenController : public SectionController {
 public:
  // Set in the scene: the tune this screen wants; none keeps whatever plays.
  engine::ClipPtr musicAudioClip;
  // World points of the safe area's bottom and top edges at screen x = 0.
  engine::Vec3 bottomPosition;
  engine::Vec3 topPosition;
  bool isPaused = false;
  // The time scale in force on the first frame; Pause(false) restores it.
  float mOriginalTimeScale = 1;

  static constexpr float DESIGN_WIDTH = 14;
  static constexpr float DESIGN_HEIGHT = 10;

  // Fits the camera (the main camera when null) to the 14 : 10 design. The
  // fit's rectangles may reach outside the unit square; cameras draw only the
  // part on the screen.
  static void FitCameraToDesignAspect(engine::Camera* camera = nullptr);

  void onCreate() override;
  void onFirstFrame() override;
  void onApplicationQuit() override;
  // Fits the main camera to the window as it is now.
  void OnScreenResized() override;

  void Pause(bool shouldPause);
  bool IsPaused() const { return isPaused; }
  // Broadcast receivers: `value` is a percentage 0..100.
  void OnSoundVolumeChanged(const engine::Value& value);
  void OnMusicVolumeChanged(const engine::Value& value);
  void GetSoundVolumesFromPreference();

  const engine::OperationTable& operations() const override;

  // ---- advertising: shared by every screen (game/ads/screen_controller_ads.cpp) ----
  // Game-clock seconds when the last AdMob interstitial or rewarded video started.
  static inline float lastInterstitialDisplayTimeInSeconds = 0;
  // The game wants a banner on screen (whatever the network has loaded).
  static inline bool wasBannerActive = false;
  // Minimum real time since start, and game time between two interstitials.
  static constexpr float delayPerInterstitial = 420;
  void SetupAds();
  void ShowBannerAd(bool shouldBeOnTop);
  void HideBannerAd();
  void RehowBannerAdAfterFocus();
  void ShowInterstitial() { ShowInterstitial(false); }
  void ShowInterstitial(bool shouldIgnoreLastDisplayTime);
  bool IsInterstitialOpen() const;
  bool IsRewardAdAvailable() const;
  void ShowRewardAd();
  void DisposeAllAds();
  // Regaining focus puts a wanted banner back one second later.
  void onFocus(bool hasFocus) override;
  static constexpr const char* REHOW_BANNER_CALL = "RehowBannerAdAfterFocus";

 protected:
  // The advertising set-up of the first frame: SetupAds().
  virtual void SetUpAdvertisements();

  // ---- promotion and mailing-list signup (game/consent/screen_promotion.cpp) ----
 public:
  bool shouldShowSignupPopUp = false;  // the signup window is to be drawn
  bool isSignupPopUpOpen = false;      // counts as open; cleared shortly after it closes
  std::string signupEmail;
  int signupPopupWindowWidth = 300;
  int signupPopupWindowHeight = 250;
  // Set when "Sign me up!" turned the typed address down; the window says so.
  bool signupAddressRefused = false;
  std::string promoURL;  // the link of the loaded promotion

  // Frame tasks: start them under their names, e.g.
  //   startTask("GetPromo", GetPromo("mahjong", "true", "linux"));
  virtual engine::Task GetPromo(std::string appName, std::string freeVersion, std::string os);
  virtual engine::Task OnPromoLoaded(std::string promoData);
  // `texture` is never null.
  virtual void OnPromoImageLoaded(engine::TextureRef texture);
  virtual engine::Task RegisterEmail(std::string email, std::string source);
  void OpenSignupPopUp();
  // The window's contents, laid out relative to the window.
  void ShowSignupGUI(int windowID);
  // The whole window, centred on the screen, while it is to be shown; for an onGui pass.
  void DrawSignupPopUp(const std::string& title);
  // Every screen draws its signup window while it is open.
  void onGui() override;
  void CloseSignupPopupFlag();
  void OpenPrivacyPolicy();

  static constexpr float SIGNUP_CLOSE_DELAY = 0.2f;
  static constexpr const char* SIGNUP_WINDOW_TITLE = "Mailing list";
  static constexpr int SIGNUP_EMAIL_MAX_LENGTH = 30;
  static constexpr const char* SIGNUP_PROMPT =
      "Sign up to our mailing list to receive update and new releases news.  Enter your email in the field below.";
  static constexpr const char* SIGNUP_REFUSED_PROMPT =
      "That does not look like an email address. Please check it and try again.";
};

// A pause panel that drops in from above.
// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class PauseBoardController : public ScreenController {
 public:
  engine::Weak<ScreenController> gameScreenController;

  void onCreate() override;
  void onFirstFrame() override {}
  void Show() override;
  void Hide() override;
  void ShowWithoutTween();
  void HandleButtonClick(GenericButton&) override {}
  bool BlocksWhatLiesBehind() const override { return true; }

  const engine::OperationTable& operations() const override;
};

// A loading panel that hides itself at start.
class LoadingBoardController : public ScreenController {
 public:
  void onFirstFrame() override;
  void Show() override;
  void Hide() override;
};
