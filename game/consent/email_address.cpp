// E-mail address check for the signup window.
#include "game/consent/email_address.h"

#include <string>

namespace {

// Accepts an address by splitting it at its single "@" and checking both sides against fixed ASCII
// character sets and length limits. The local part may have dots only between other characters,
// and the host is checked label by label. Nothing is trimmed or corrected, so a surrounding blank
// makes the address fail.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The characters a dot-atom local part may use.
bool IsLocalCharacter(char c) {
  return IsAlnum(c) || std::string_view("!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos;
}

bool IsValidLocalPart(std::string_view local) {
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.') return false;
  for (size_t i = 0; i < local.size(); ++i) {
    if (local[i] == '.') {
      // The index cannot run below 0, as a leading dot was refused above.
      if (local[i - 1] == '.') return false;
    } else if (!IsLocalCharacter(local[i])) {
      return false;
    }
  }
  return true;
}

bool IsValidHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  int labels = 0;
  size_t start = 0;
  // The "<=" lets a trailing dot yield one last empty label, which is refused: "a.b." fails on its
  // fourth label start.
  while (start <= host.size()) {
    size_t end = host.find('.', start);
    if (end == std::string_view::npos) end = host.size();
    std::string_view label = host.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!IsAlnum(c) && c != '-') return false;
    ++labels;
    start = end + 1;
  }
  // "localhost" has one label and fails; "mail.example" has two and passes.
  return labels >= 2;
}

}  // namespace

bool IsValidEmailAddress(std::string_view address) {
  if (address.size() > 254) return false;
  size_t at = address.find('@');
  if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
  return IsValidLocalPart(address.substr(0, at)) && IsValidHost(address.substr(at + 1));
}
