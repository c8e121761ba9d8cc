// The switched-off ad networks: only their log lines.
#include "game/ads/switched_off_ad_controllers.h"

#include "engine/log.h"
#include "engine/world.h"

void IAdController::OnBannerClicked() { engine::log::debug("Ads: banner clicked"); }
void IAdController::OnBannerLoaded() { engine::log::debug("Ads: banner loaded"); }

void HeyZapController::onCreate() { world().keepAcrossLoads(&object()); }

void AdBuddizController::onFirstFrame() { engine::log::debug("Ads: AdBuddiz is not enabled"); }

// Of the service's id form; no call uses them.
const std::map<std::string, std::string> RevMobController::REVMOB_APP_IDS = {
    {"Android", "000000000000000000000000"},
    {"IOS", "000000000000000000000000"},
};

namespace {
void logRevMob(const std::string& what, const std::string& detail = {}) {
  engine::log::debug("RevMob: " + what + (detail.empty() ? "" : " " + detail));
}
}  // namespace

void RevMobListener::AdDidReceive(const std::string& id) { logRevMob("ad received", id); }
void RevMobListener::AdDidFail(const std::string& id) { logRevMob("ad failed", id); }
void RevMobListener::AdDisplayed(const std::string& id) { logRevMob("ad displayed", id); }
void RevMobListener::UserClickedInTheAd(const std::string& id) { logRevMob("ad clicked", id); }
void RevMobListener::UserClosedTheAd(const std::string& id) { logRevMob("ad closed", id); }
void RevMobListener::InstallDidReceive(const std::string& message) { logRevMob("install received", message); }
void RevMobListener::InstallDidFail(const std::string& message) { logRevMob("install failed", message); }

void RevMobController::SessionIsStarted() { logRevMob("session started"); }
void RevMobController::SessionNotStarted(const std::string& message) { logRevMob("session not started", message); }
void RevMobController::EulaIsShown() { logRevMob("licence shown"); }
void RevMobController::EulaAccepted() { logRevMob("licence accepted"); }
void RevMobController::EulaRejected() { logRevMob("licence rejected"); }
