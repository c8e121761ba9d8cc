// AdUnitSettings: the ad network's identifiers for this game, the one place
// they are configured. The defaults are the network's published sample ids,
// which only ever serve test ads; a release build sets the account's own ids
// here (or at start-up, before the first scene). The iOS ids stay empty: the
// Android ids are used on every platform. The rewarded unit id is empty, so
// no rewarded video is ever requested and the board grants its reward at once.
#pragma once

#include <string>

struct AdUnitSettings {
  static inline std::string AdMobAndroidAppId = "ca-app-pub-3940256099942544~3347511713";
  static inline std::string AdMobAndroidBannerId = "ca-app-pub-3940256099942544/6300978111";
  static inline std::string AdMobAndroidInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  static inline std::string AdMobAndroidRewardedId = "";
  static inline std::string AdMobIOSAppId = "";
  static inline std::string AdMobIOSBannerId = "";
  static inline std::string AdMobIOSInterstitialId = "";
  static inline std::string AdMobIOSRewardedId = "";

  // Test mode only: the network's published sample banner unit.
  static inline std::string SampleBannerId = "ca-app-pub-3940256099942544/6300978111";
};
