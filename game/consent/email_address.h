// A check of the e-mail address a player types into the signup window before
// it leaves the game: one "@", a plain local part and a dotted host name,
// nothing that could be read as more than an address. Owned by the consent
// subsystem.
#pragma once

#include <string_view>

bool IsValidEmailAddress(std::string_view address);
