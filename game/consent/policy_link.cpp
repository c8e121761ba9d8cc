// Opening the policy, consent and rating pages.
#include "game/consent/policy_link.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/url_opener.h"
#include "game/consent/gdpr_dialog_controller.h"
#include "game/consent/web_link_settings.h"
#include "game/ui/generic_button.h"

namespace {

void Open(const std::string& url) {
  if (!engine::urlOpener().open(url)) engine::log::debug("could not open " + url);
}

}  // namespace

void PolicyLink::OpenLink() { Open(WebLinkSettings::Current().PolicyPageUrl()); }

void PolicyLink::OpenGDPRLink() { Open(WebLinkSettings::Current().AdsConsentPageUrl()); }

void PolicyLink::OpenRateLink() {
  engine::prefs().setString(RATED_PREF_KEY, "yes");
  Open(WebLinkSettings::Current().RateUrl());
}

void PolicyLink::HandleButtonClick(GenericButton& button) {
  if (GDPRDialogController::isVisible) return;
  const std::string& name = button.name();
  if (name.find("Privacy") != std::string::npos) OpenLink();
  if (name.find("Rate") != std::string::npos) OpenRateLink();
}

const engine::OperationTable& PolicyLink::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(IButtonHandler::operations())
          .op("OpenLink", &PolicyLink::NonStaticOpenPrivacyPolicyLink)
          .op("NonStaticOpenGDPRLink", &PolicyLink::NonStaticOpenGDPRLink)
          .op("NonStaticOpenPrivacyPolicyLink", &PolicyLink::NonStaticOpenPrivacyPolicyLink)
          .op("NonStaticOpenRateLink", &PolicyLink::NonStaticOpenRateLink)
          .op("OnGDPRLearnMoreClicked", &PolicyLink::OnGDPRLearnMoreClicked);
  return table;
}
