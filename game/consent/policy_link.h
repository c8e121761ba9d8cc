// PolicyLink: the game's outbound links, the privacy-policy page, the
// advertising-and-consent page and the store page for rating the game. As a
// button handler it opens them for buttons whose names mention "Privacy" or
// "Rate", and it answers the consent dialog's learn-more message. Every
// address comes from WebLinkSettings. Owned by the consent subsystem.
#pragma once

#include "game/ui/button_handler.h"

class PolicyLink : public IButtonHandler {
 public:
  static constexpr const char* RATED_PREF_KEY = "rate_dialog_player_has_rated";

  // The desktop has no in-app browser: the pages open in the player's browser.
  static void OpenLink();
  static void OpenGDPRLink();
  static void OpenRateLink();

  void NonStaticOpenGDPRLink() { OpenGDPRLink(); }
  void NonStaticOpenPrivacyPolicyLink() { OpenLink(); }
  void NonStaticOpenRateLink() { OpenRateLink(); }
  void OnGDPRLearnMoreClicked() { OpenGDPRLink(); }

  void HandleButtonClick(GenericButton& button) override;
  const engine::OperationTable& operations() const override;
};
