// The ad service's client library as the advertising code sees it: banner
// views, interstitials, the one shared rewarded video, request building and
// initialisation. No ad SDK exists for this desktop build, so the library is
// an interface of our own; the offline client below is installed by default
// and never fills a request (its failure events fire), and tests install a
// scriptable fake.
//
// Events may be raised on any thread, as the mobile libraries do; whoever
// handles them must not touch the scene from inside a handler. Owned by the
// advertising layer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ad_network {

// One built request: the test devices and the extra key/value pairs it carries.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
  }
  AdRequestBuilder& AddExtra(const std::string& key, std::string value) {
    request_.extras[key] = std::move(value);
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

enum class AdPosition { Top, Bottom };
enum class AdSize { SmartBanner };

// Handlers of a banner or an interstitial. Setting a new set replaces the old
// one, so a handler is never attached twice.
struct AdEventHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void()> leftApplication;
};

struct RewardedVideoEventHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void(const std::string& rewardType, double amount)> rewarded;
  std::function<void()> closed;
  std::function<void()> leftApplication;
};

// Every operation may throw (a library failure); callers catch.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void SetHandlers(AdEventHandlers handlers) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void SetHandlers(AdEventHandlers handlers) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual void SetHandlers(RewardedVideoEventHandlers handlers) = 0;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class AdNetworkClient {
 public:
  virtual ~AdNetworkClient() = default;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  // The one rewarded video of the application; lives as long as the client.
  virtual RewardedVideo& SharedRewardedVideo() = 0;
};

// The desktop's client: nothing is ever sent anywhere. Loads fail at once
// with a message, nothing is ever loaded, and showing does nothing.
class OfflineAdNetworkClient : public AdNetworkClient {
 public:
  static constexpr const char* NO_FILL_MESSAGE = "no ad network on this platform";

  void SetiOSAppPauseOnBackground(bool) override {}
  void Initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  RewardedVideo& SharedRewardedVideo() override;

 private:
  std::unique_ptr<RewardedVideo> rewardedVideo_;
};

// The client the advertising code uses: the offline one unless another was
// installed. Installing (main thread only) replaces it for the whole run;
// nullptr puts a fresh offline client back.
AdNetworkClient& client();
void setClient(std::shared_ptr<AdNetworkClient> newClient);

}  // namespace ad_network
