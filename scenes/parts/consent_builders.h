// The consent dialog's scene part: the template the dialog is made from
// (backdrop, the question panel and the "no" panel, their texts, buttons and
// key navigation) and the built-in wording used when the maker's server
// cannot be reached. A scene part, for the consent subsystem.
#pragma once

#include "engine/world.h"

namespace consent_builders {

// The built-in wording.
inline constexpr const char* DEFAULT_TITLE_TEXT = "Your privacy";
inline constexpr const char* DEFAULT_TEXT1 =
    "We show ads to keep this game free. With your permission, our advertising "
    "partners may use data from this device to choose ads that suit you.\n"
    "You can change your choice at any time in the options.";
inline constexpr const char* DEFAULT_YES_TEXT = "Yes, I agree";
inline constexpr const char* DEFAULT_NO_TEXT = "No, thank you";
inline constexpr const char* DEFAULT_TEXT2 =
    "That is fine. You will still see ads, but they will not be chosen for you "
    "and may be less relevant.\n"
    "You can change your choice at any time in the options.";
inline constexpr const char* SECOND_TITLE_TEXT = "Ads without your data";
inline constexpr const char* AGREE_TEXT = "Continue";
inline constexpr const char* BACK_TEXT = "Back";
inline constexpr const char* LEARN_MORE_TEXT = "Learn more";

// The template "GDPRDialogController"; its addresses come from
// WebLinkSettings::Current() at the time it is built.
engine::Template gdprDialogTemplate();

}  // namespace consent_builders
