// Shared set-up for the consent, links and promotion tests: a test world with
// a main camera, a scripted HTTP client that answers at once and keeps every
// request, the recording URL opener, test addresses in WebLinkSettings,
// recorders on the ad hooks and the class-wide consent state reset.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "game/consent/gdpr_dialog_controller.h"
#include "game/consent/gdpr_event.h"
#include "game/consent/web_link_settings.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/ui_builders.h"
#include "game/util/util.h"
#include "support/test_world.h"

struct ScriptedReply {
  int status = 200;
  std::string body;
  std::string error;  // a transport error (time-out, no connection)
};

class ScriptedHttpClient : public engine::HttpClient {
 public:
  struct Sent {
    std::string url;
    engine::HttpOptions options;
  };
  std::map<std::string, ScriptedReply> replies;
  std::vector<Sent> sent;

  std::shared_ptr<engine::HttpRequest> get(const std::string& url, const engine::HttpOptions& options) override {
    sent.push_back({url, options});
    auto request = std::make_shared<engine::BasicHttpRequest>();
    auto it = replies.find(url);
    ScriptedReply reply = it != replies.end() ? it->second : ScriptedReply{0, "", "could not connect"};
    request->finish(reply.status, std::vector<std::uint8_t>(reply.body.begin(), reply.body.end()), reply.error);
    return request;
  }
};

// Hears the consent messages as a screen would.
class ConsentListener : public engine::Behaviour {
 public:
  std::vector<std::string> heard;
  void OnGDPRChanged(const engine::Value& v) { heard.push_back("changed:" + (v.isString() ? v.asString() : "?")); }
  void OnGDPRLearnMoreClicked() { heard.push_back("learn-more"); }
  const engine::OperationTable& operations() const override {
    static const engine::OperationTable table =
        engine::OperationTable::extending(engine::Behaviour::operations())
            .op("OnGDPRChanged", &ConsentListener::OnGDPRChanged)
            .op("OnGDPRLearnMoreClicked", &ConsentListener::OnGDPRLearnMoreClicked);
    return table;
  }
};

class ConsentTest : public ::testing::Test {
 protected:
  ConsentTest() : savedLinks(WebLinkSettings::Current()) {
    WebLinkSettings& links = WebLinkSettings::Current();
    links.appId = "com.test.mahjong";
    links.makerServer = "https://maker.test";
    links.promoServer = "https://promo.test";
    links.signupServer = "https://list.test";
    links.rateLinkPrefix = "https://store.test/app?id=";
    engine::setHttpClient(&http);
    engine::setUrlOpener(&opener);
    ConsentAdHooks::setConsent = [this](const std::string& c) { adCalls.push_back("consent:" + c); };
    ConsentAdHooks::disposeAllAds = [this] { adCalls.push_back("dispose-all"); };
    ConsentAdHooks::disposeBannerAd = [this] { adCalls.push_back("dispose-banner"); };
    tw.build([&](engine::World& w) {
      ui_builders::makeMainCamera(w);
      listener = w.createObject("Listener")->addComponent<ConsentListener>();
    });
  }
  ~ConsentTest() override {
    engine::setHttpClient(nullptr);
    engine::setUrlOpener(nullptr);
    WebLinkSettings::Current() = savedLinks;
    ConsentAdHooks::UseAdMob();  // the recorders point at this fixture
  }

  void replyWithDocument(const std::string& document) {
    http.replies["https://maker.test/gdpr/cst.xml"] = {200, document, ""};
  }

  WebLinkSettings savedLinks;
  ScriptedHttpClient http;
  engine::RecordingUrlOpener opener;
  std::vector<std::string> adCalls;
  testing_support::TestWorld tw;
  ConsentListener* listener = nullptr;
};

// A consent document as the maker's server writes it.
inline std::string ConsentDocument(const std::string& enableCheck, const std::string& title = "Hello") {
  return "<?xml version=\"1.0\"?>\n<gdpr>\n  <titleText>\n\n   " + title +
         "  \n</titleText>\n  <text1>  First words. </text1>\n  <text2>\tSecond words.\n</text2>\n"
         "  <yesText> Sure </yesText><noText> Nope </noText>\n  <enableCheck>" +
         enableCheck + "</enableCheck>\n</gdpr>\n";
}
