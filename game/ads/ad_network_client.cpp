// The offline ad client and the holder of the client in use.
#include "game/ads/ad_network_client.h"

#include "engine/log.h"

namespace ad_network {
namespace {

// Loads fail straight away; the handlers only record flags and queue work,
// so raising them from inside LoadAd is safe.
class OfflineBannerView : public BannerView {
 public:
  void SetHandlers(AdEventHandlers handlers) override { handlers_ = std::move(handlers); }
  void LoadAd(const AdRequest&) override {
    if (handlers_.failedToLoad) handlers_.failedToLoad(OfflineAdNetworkClient::NO_FILL_MESSAGE);
  }
  void Show() override {}
  void Hide() override {}
  // Dropping the handlers also releases whatever they captured; a LoadAd after this reports
  // nothing until SetHandlers is called again.
  void Destroy() override { handlers_ = {}; }

 private:
  AdEventHandlers handlers_;
};

// Fails in the same way as the banner: failedToLoad runs before LoadAd returns, and IsLoaded stays
// false afterwards.
class OfflineInterstitial : public InterstitialAd {
 public:
  void SetHandlers(AdEventHandlers handlers) override { handlers_ = std::move(handlers); }
  void LoadAd(const AdRequest&) override {
    if (handlers_.failedToLoad) handlers_.failedToLoad(OfflineAdNetworkClient::NO_FILL_MESSAGE);
  }
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override { handlers_ = {}; }

 private:
  AdEventHandlers handlers_;
};

// Has no Destroy, so its handlers stay until SetHandlers replaces them or the owning client goes
// away.
class OfflineRewardedVideo : public RewardedVideo {
 public:
  void SetHandlers(RewardedVideoEventHandlers handlers) override { handlers_ = std::move(handlers); }
  void LoadAd(const AdRequest&, const std::string&) override {
    if (handlers_.failedToLoad) handlers_.failedToLoad(OfflineAdNetworkClient::NO_FILL_MESSAGE);
  }
  bool IsLoaded() const override { return false; }
  void Show() override {}

 private:
  RewardedVideoEventHandlers handlers_;
};

// The static inside the function is built on first use, so there is a client whenever one is asked
// for. It is returned by reference so that setClient can swap the pointer in place.
std::shared_ptr<AdNetworkClient>& current() {
  static std::shared_ptr<AdNetworkClient> client = std::make_shared<OfflineAdNetworkClient>();
  return client;
}

}  // namespace

void OfflineAdNetworkClient::Initialize(const std::string&) {
  engine::log::debug("Ads: offline client; no ad will ever load");
}

std::unique_ptr<BannerView> OfflineAdNetworkClient::CreateBannerView(const std::string&, AdSize, AdPosition) {
  return std::make_unique<OfflineBannerView>();
}

std::unique_ptr<InterstitialAd> OfflineAdNetworkClient::CreateInterstitial(const std::string&) {
  return std::make_unique<OfflineInterstitial>();
}

// Created on the first request and then kept, so every caller gets the same object and handlers
// set through one reference are seen through all.
RewardedVideo& OfflineAdNetworkClient::SharedRewardedVideo() {
  if (!rewardedVideo_) rewardedVideo_ = std::make_unique<OfflineRewardedVideo>();
  return *rewardedVideo_;
}

// The reference does not own the client: it is good only until setClient replaces it, unless
// someone else holds a shared_ptr to it.
AdNetworkClient& client() { return *current(); }

void setClient(std::shared_ptr<AdNetworkClient> newClient) {
  current() = newClient ? std::move(newClient) : std::make_shared<OfflineAdNetworkClient>();
}

}  // namespace ad_network
