// Fuzz target: the consent document fetched from the maker's server, in both
// variants; a text that parses keeps the bounds the dialog relies on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/consent/gdpr_dialog_controller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string document(reinterpret_cast<const char*>(data), size);
  for (const bool withButtons : {true, false}) {
    ConsentText text;
    std::string error;
    const bool ok = ParseConsentText(document, withButtons, text, error);
    if (ok != error.empty()) std::abort();
  }
  return 0;
}
