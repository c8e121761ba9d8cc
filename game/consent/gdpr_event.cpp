// The older consent dialog.
#include "game/consent/gdpr_event.h"

#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render/text_label.h"
#include "engine/world.h"
#include "game/consent/consent_text_layout.h"
#include "game/consent/web_link_settings.h"
#include "game/consent/web_reply_wait.h"
#include "game/ui/generic_button.h"

void GDPREvent::onCreate() {
  gdprChoice = engine::prefs().getString(GDPRDialogController::PREF_KEY, GDPRDialogController::NO_CHOICE);
  playerHasMadeChoice = gdprChoice != GDPRDialogController::NO_CHOICE;
  auto panelNamed = [this](const char* name) -> ConfirmDialog* {
    for (auto* candidate : world().findAllNamed(name, true))
      if (auto* panel = candidate->getComponent<ConfirmDialog>()) return panel;
    return nullptr;
  };
  if (!gdprDialog1) gdprDialog1 = panelNamed("GDPRDialog1");
  if (!gdprDialog2) gdprDialog2 = panelNamed("GDPRDialog2");
  if (url.empty()) url = WebLinkSettings::Current().OlderConsentTextUrl();
}

void GDPREvent::onFirstFrame() { startTask("FetchConsentText"); }

engine::Task GDPREvent::FetchConsentText() {
  engine::HttpOptions options;
  options.maxBytes = GDPRDialogController::MAX_DOCUMENT_BYTES;
  auto request = engine::http().get(url, options);
  co_await UntilDone(*request);
  if (!request->succeeded()) {
    engine::log::debug("consent text not fetched; keeping the built-in texts");
    CheckIfShouldAutoShowDialog();
    co_return;
  }
  ConsentText text;
  std::string error;
  if (!ParseConsentText(request->text(), false, text, error)) {
    engine::log::debug(error);
    co_return;
  }
  auto apply = [](ConfirmDialog* panel, const char* path, const std::string& value) {
    auto* child = panel ? panel->object().find(path) : nullptr;
    if (auto* label = child ? child->getComponent<engine::TextLabel>() : nullptr)
      consent_text_layout::SetFittedText(*label, value);
  };
  apply(gdprDialog1.get(), "TitleText", text.titleText);
  apply(gdprDialog1.get(), "Text", text.text1);
  apply(gdprDialog2.get(), "Text", text.text2);
  if (text.enableCheck == "yes") CheckIfShouldAutoShowDialog();
}

void GDPREvent::CheckIfShouldAutoShowDialog() {
  if (!playerHasMadeChoice) startTask("ShowDialogLater");
}

engine::Task GDPREvent::ShowDialogLater() {
  co_await engine::waitRealtime(SHOW_DELAY_SECONDS);
  ShowDialog();
}

void GDPREvent::ShowDialog() {
  if (gdprDialog1) gdprDialog1->Show();
  isVisible = true;
}

void GDPREvent::OnGDPRYes() {
  consent_choice::answerYes(gdprChoice, gdprDialog1.get());
  BroadcastChoice();
  isVisible = false;
}

void GDPREvent::OnGDPRNo() { consent_choice::answerNo(gdprChoice, gdprDialog1.get(), gdprDialog2.get()); }

void GDPREvent::OnGDPR2Agree() {
  consent_choice::agree(gdprDialog2.get());
  BroadcastChoice();
  isVisible = false;
}

void GDPREvent::OnGDPR2Back() { consent_choice::back(gdprDialog1.get(), gdprDialog2.get()); }

// The older variant disposes only the banner.
void GDPREvent::BroadcastChoice() {
  playerHasMadeChoice = true;
  consent_choice::broadcast(world(), gdprChoice, ConsentAdHooks::disposeBannerAd);
}

void GDPREvent::HandleButtonClick(GenericButton& button) {
  auto it = buttonOperations.find(button.name());
  if (it != buttonOperations.end()) invoke(it->second);
}

const engine::OperationTable& GDPREvent::operations() const {
  static const engine::OperationTable table =
      engine::OperationTable::extending(IButtonHandler::operations())
          .op("CheckIfShouldAutoShowDialog", &GDPREvent::CheckIfShouldAutoShowDialog)
          .op("ShowDialog", &GDPREvent::ShowDialog)
          .op("OnGDPRYes", &GDPREvent::OnGDPRYes)
          .op("OnGDPRNo", &GDPREvent::OnGDPRNo)
          .op("OnGDPR2Agree", &GDPREvent::OnGDPR2Agree)
          .op("OnGDPR2Back", &GDPREvent::OnGDPR2Back)
          .op("BroadcastChoice", &GDPREvent::BroadcastChoice)
          .task("FetchConsentText", &GDPREvent::FetchConsentText)
          .task("ShowDialogLater", &GDPREvent::ShowDialogLater);
  return table;
}
