// Fitting a text of unknown length (the maker's fetched wording) into a box
// on a panel: words wrap at the box's width and the text shrinks, down to a
// floor, until its lines fit the box's height. Owned by the consent subsystem.
#pragma once

#include <string>

#include "engine/behaviour.h"

namespace engine {
class TextLabel;
}
class GenericButton;

// Set in the scene on a label's object: the room its text may take.
class TextBox : public engine::Behaviour {
 public:
  float width = 6;  // local units of the label's object
  float height = 2;
  // The character size the label was built with; fitting never grows past it.
  float preferredCharacterSize = 0;
  // The smallest share of the preferred size that fitting may shrink to.
  static constexpr float MIN_SHRINK = 0.55f;
};

namespace consent_text_layout {

// Breaks `text` into lines no wider than `width` when drawn by `label`
// (existing line breaks are kept; a word longer than a line stands alone).
std::string WrapText(engine::TextLabel& label, const std::string& text, float width);

// Sets the label's text, wrapped and shrunk to the label object's TextBox
// when it has one, as written otherwise.
void SetFittedText(engine::TextLabel& label, const std::string& text);

// Shrinks a button's "Text" label until it fits on the button's picture.
void ShrinkToWidth(GenericButton& button);

}  // namespace consent_text_layout
