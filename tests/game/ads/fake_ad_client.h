// A scriptable ad client for the advertising tests: it records every
// request, and the test decides when an ad fills, fails, opens, pays its
// reward or closes, from the main thread or any other. Each ad's state is
// shared with the test, so it stays readable after the adapter drops the ad.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ads/ad_network_client.h"

namespace fake_ads {

struct AdRecord {
  std::string unitId;
  ad_network::AdPosition position = ad_network::AdPosition::Bottom;
  ad_network::AdEventHandlers handlers;
  std::vector<ad_network::AdRequest> loads;
  bool loaded = false;
  int shows = 0, hides = 0;
  bool destroyed = false;
  bool throwOnShow = false;

  void fill() {
    loaded = true;
    if (handlers.loaded) handlers.loaded();
  }
  void fail(const std::string& message = "no fill") {
    if (handlers.failedToLoad) handlers.failedToLoad(message);
  }
  void close() {
    if (handlers.closed) handlers.closed();
  }
};

struct VideoRecord {
  ad_network::RewardedVideoEventHandlers handlers;
  std::vector<std::string> loadedUnits;
  bool loaded = false;
  int shows = 0;

  void fill() {
    loaded = true;
    if (handlers.loaded) handlers.loaded();
  }
  void openAndStart() {
    if (handlers.opening) handlers.opening();
    if (handlers.started) handlers.started();
  }
  void reward() {
    if (handlers.rewarded) handlers.rewarded("hint", 1);
  }
  void close() {
    if (handlers.closed) handlers.closed();
  }
};

class FakeAdClient : public ad_network::AdNetworkClient {
 public:
  int initializeCalls = 0;
  std::vector<std::string> initializedAppIds;
  std::vector<std::shared_ptr<AdRecord>> banners, interstitials;
  std::shared_ptr<VideoRecord> video = std::make_shared<VideoRecord>();

  std::shared_ptr<AdRecord> lastBanner() const { return banners.empty() ? nullptr : banners.back(); }
  std::shared_ptr<AdRecord> lastInterstitial() const { return interstitials.empty() ? nullptr : interstitials.back(); }

  void SetiOSAppPauseOnBackground(bool) override {}
  void Initialize(const std::string& appId) override {
    ++initializeCalls;
    initializedAppIds.push_back(appId);
  }
  std::unique_ptr<ad_network::BannerView> CreateBannerView(const std::string& unitId, ad_network::AdSize,
                                                           ad_network::AdPosition position) override {
    auto record = std::make_shared<AdRecord>();
    record->unitId = unitId;
    record->position = position;
    banners.push_back(record);
    return std::make_unique<Banner>(record);
  }
  std::unique_ptr<ad_network::InterstitialAd> CreateInterstitial(const std::string& unitId) override {
    auto record = std::make_shared<AdRecord>();
    record->unitId = unitId;
    interstitials.push_back(record);
    return std::make_unique<Interstitial>(record);
  }
  ad_network::RewardedVideo& SharedRewardedVideo() override { return videoView_; }

 private:
  struct Banner : ad_network::BannerView {
    explicit Banner(std::shared_ptr<AdRecord> record) : r(std::move(record)) {}
    void SetHandlers(ad_network::AdEventHandlers h) override { r->handlers = std::move(h); }
    void LoadAd(const ad_network::AdRequest& request) override { r->loads.push_back(request); }
    void Show() override { ++r->shows; }
    void Hide() override { ++r->hides; }
    void Destroy() override { r->destroyed = true; }
    std::shared_ptr<AdRecord> r;
  };
  struct Interstitial : ad_network::InterstitialAd {
    explicit Interstitial(std::shared_ptr<AdRecord> record) : r(std::move(record)) {}
    void SetHandlers(ad_network::AdEventHandlers h) override { r->handlers = std::move(h); }
    void LoadAd(const ad_network::AdRequest& request) override { r->loads.push_back(request); }
    bool IsLoaded() const override { return r->loaded && !r->destroyed; }
    void Show() override {
      if (r->throwOnShow) throw std::runtime_error("library failure");
      ++r->shows;
      r->loaded = false;
    }
    void Destroy() override { r->destroyed = true; }
    std::shared_ptr<AdRecord> r;
  };
  struct Video : ad_network::RewardedVideo {
    explicit Video(FakeAdClient& client) : c(client) {}
    void SetHandlers(ad_network::RewardedVideoEventHandlers h) override { c.video->handlers = std::move(h); }
    void LoadAd(const ad_network::AdRequest&, const std::string& unitId) override {
      c.video->loadedUnits.push_back(unitId);
    }
    bool IsLoaded() const override { return c.video->loaded; }
    void Show() override {
      ++c.video->shows;
      c.video->loaded = false;
    }
    FakeAdClient& c;
  };
  Video videoView_{*this};
};

}  // namespace fake_ads
