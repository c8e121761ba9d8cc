// Word wrapping and shrinking of fetched texts.
#include "game/consent/consent_text_layout.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "game/ui/generic_button.h"

namespace consent_text_layout {

namespace {

// Fits text by measuring it on the real label. WrapText tries words one by one through
// MeasuredWidth, which puts the trial line into the label and then restores its text.
// SetFittedText repeats wrapping and shrinking, and since widths depend on the label's character
// size, it sets the size before each wrap. ShrinkToWidth handles a one-line button label by
// scaling alone.
float MeasuredWidth(engine::TextLabel& label, const std::string& line) {
  std::string saved = std::move(label.text);
  label.text = line;
  float width = label.localSize().x;
  label.text = std::move(saved);
  return width;
}

std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

}  // namespace

std::string WrapText(engine::TextLabel& label, const std::string& text, float width) {
  std::string out;
  for (const std::string& paragraph : Paragraphs(text)) {
    if (!out.empty()) out += '\n';
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      std::string candidate = line.empty() ? word : line + ' ' + word;
      // The first word of a line is taken unmeasured, so an overlong word cannot stall the loop.
      if (line.empty() || MeasuredWidth(label, candidate) <= width) {
        line = std::move(candidate);
      } else {
        out += line + '\n';
        line = word;
      }
    }
    out += line;
  }
  return out;
}

void SetFittedText(engine::TextLabel& label, const std::string& text) {
  auto* box = label.object().getComponent<TextBox>();
  if (!box) {
    label.text = text;
    return;
  }
  // Remembered on the first fit, so later texts start from the full size and not from an already
  // shrunk one.
  if (box->preferredCharacterSize <= 0) box->preferredCharacterSize = label.characterSize;
  float size = box->preferredCharacterSize;
  float floor = size * TextBox::MIN_SHRINK;
  // Each pass shrinks by the share the height overflows, so a few passes do.
  for (int pass = 0; pass < 6; ++pass) {
    label.characterSize = size;
    label.text = WrapText(label, text, box->width);
    float height = label.localSize().y;
    if (height <= box->height || size <= floor) break;
    // A box of 2 and text of 3 give 0.67, held to 0.8; a ratio of 0.99 is held to 0.97 so that
    // each pass makes progress. From size 1 the steepest path is 0.8, 0.64, 0.55.
    size = std::max(floor, size * std::max(0.8f, std::min(0.97f, box->height / height)));
  }
}

void ShrinkToWidth(GenericButton& button) {
  auto* picture = button.object().getComponent<engine::SpriteRenderer>();
  auto* text = button.object().find("Text");
  auto* label = text ? text->getComponent<engine::TextLabel>() : nullptr;
  if (!picture || !label) return;
  // The label's own scale, then the room the pill leaves beside its rounded ends.
  float scale = text->localScale().x > 0 ? text->localScale().x : 1;
  // A picture 4 wide and a label scale of 0.5 leave 6.56 in the label's own units.
  float room = picture->sprite.size().x * 0.82f / scale;
  float wide = label->localSize().x;
  if (wide > room && wide > 0) label->characterSize *= room / wide;
}

}  // namespace consent_text_layout
