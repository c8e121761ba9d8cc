// Immediate-mode GUI controls.
#include "engine/render/gui.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"

namespace engine {

// The GUI draws after every camera and above everything they drew.
constexpr int kGuiSortingLayer = 1 << 20;

// Counts the bytes that are not continuation bytes (10xxxxxx), so "é", stored as C3 A9, counts as
// 1.
int utf8Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Drops bytes from the end until a lead byte has gone: 61 C3 A9 loses A9, then C3, and leaves 61.
// An empty string stays empty.
static void popUtf8(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

// Must run before any control of the pass, since the controls rely on the base entries of the
// origin and clip stacks set here.
void Gui::beginFrame(const Input& input, int screenWidth, int screenHeight) {
  input_ = &input;
  screenW_ = screenWidth;
  screenH_ = screenHeight;
  Vec3 m = input.mousePosition();
  // The mouse counts y from the bottom and the layout from the top: at height 600, a mouse y of
  // 580 becomes 20.
  pointer_ = {m.x, static_cast<float>(screenHeight) - m.y};
  pressed_ = input.getMouseButtonDown(0);
  released_ = input.getMouseButtonUp(0);
  // A field that was not drawn last pass has gone away: it loses the keyboard.
  if (!focusSeen_) focusId_ = 0;
  focusSeen_ = false;
  // A new press starts over; so does a frame with the pointer up.
  if (pressed_ || (!input.getMouseButton(0) && !released_)) activeId_ = 0;
  // Ids are just the order of the calls, so the active and focused ids carried over from the last
  // frame fit only while the same controls are drawn in the same order.
  idCounter_ = 0;
  order_ = 0;
  origins_.assign(1, Vec2{0, 0});
  clips_.assign(1, Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
  list_.clear();
}

Rect Gui::toScreen(const Rect& r) const {
  Vec2 o = origins_.empty() ? Vec2{} : origins_.back();
  return {r.x + o.x, r.y + o.y, r.width, r.height};
}

static bool inside(const Rect& r, Vec2 p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }

void Gui::fill(const Rect& r, Color c, const Texture* tex) {
  DrawQuad q;
  // Flips to a bottom-left origin: on a 600 high screen, y 20 with height 30 gives top 580 and
  // bottom 550.
  float top = static_cast<float>(screenH_) - r.y, bottom = top - r.height;
  q.corners = {Vec2{r.x, bottom}, Vec2{r.xMax(), bottom}, Vec2{r.xMax(), top}, Vec2{r.x, top}};
  q.texture = tex;
  q.color = c;
  q.sortingLayer = kGuiSortingLayer;
  // The rising order puts later quads above earlier ones, so backgrounds must be filled before
  // their text.
  q.order = order_++;
  // A lone entry is the whole screen, which needs no mask.
  if (clips_.size() > 1) {
    const Rect& cl = clips_.back();
    q.hasMask = true;
    q.mask = {cl.x, static_cast<float>(screenH_) - cl.yMax(), cl.width, cl.height};
  }
  list_.add(q);
}

void Gui::text(const Rect& r, const std::string& s, int align) {
  if (s.empty()) return;
  // Labels wrap their words at the width of their rectangle; controls keep one line.
  int wrap = align == 2 ? std::max(1, static_cast<int>(r.width) - 8) : 0;
  TextRaster t = rasterizeText(s, style_.font, style_.fontSize, align == 1 ? TextAlign::Center : TextAlign::Left, wrap);
  if (t.empty()) return;
  float x = align == 1 ? r.x + (r.width - t.width) * 0.5f : r.x + 4;
  // Text taller than its rectangle starts at the top edge instead of above it.
  float y = align == 1 ? r.y + (r.height - t.height) * 0.5f : r.y + std::max(0.0f, (r.height - t.height) * 0.5f);
  if (align == 2) y = r.y;  // labels read from their top edge
  // Whole-pixel positions keep the rasterized glyphs from being smeared across neighbouring
  // pixels.
  x = std::round(x);
  y = std::round(y);
  Rect box{x, y, static_cast<float>(t.width), static_cast<float>(t.height)};
  // Text never spills out of its control.
  clips_.push_back(clips_.size() > 1 ? Rect{std::max(r.x, clips_.back().x), std::max(r.y, clips_.back().y),
                                            std::min(r.xMax(), clips_.back().xMax()) - std::max(r.x, clips_.back().x),
                                            std::min(r.yMax(), clips_.back().yMax()) - std::max(r.y, clips_.back().y)}
                                     : r);
  fill(box, style_.textColor, t.texture.get());
  clips_.pop_back();
}

bool Gui::button(const Rect& local, const std::string& label, const Texture* image) {
  int id = nextId();
  Rect r = toScreen(local);
  // The clip test keeps the part of a control that its window cuts off from reacting.
  bool over = inside(r, pointer_) && inside(clips_.back(), pointer_);
  // Set before the click test, so a press and release within one frame still counts. Among
  // overlapping controls the later one takes over the id.
  if (pressed_ && over) activeId_ = id;
  bool clicked = released_ && over && activeId_ == id;
  Color c = activeId_ == id && !released_ ? style_.buttonActiveColor
            : over                        ? style_.buttonHotColor
                                          : style_.buttonColor;
  fill(r, c);
  if (image) fill(r, Color::white(), image);
  else text(r, label, 1);
  return clicked;
}

void Gui::label(const Rect& local, const std::string& s) {
  // Labels use up an id too, so adding or removing one shifts the ids of the controls after it.
  nextId();
  text(toScreen(local), s, 2);
}

// No text is kept between frames: the caller stores the result and passes it in again next time.
std::string Gui::textField(const Rect& local, const std::string& value, int maxLength) {
  int id = nextId();
  Rect r = toScreen(local);
  bool over = inside(r, pointer_) && inside(clips_.back(), pointer_);
  if (pressed_) {
    if (over) focusId_ = id;
    else if (focusId_ == id) focusId_ = 0;
  }
  std::string out = value;
  if (focusId_ == id && input_) {
    // Tells the next beginFrame that the focused field still exists.
    focusSeen_ = true;
    if (input_->getKeyDown(Key::Backspace)) popUtf8(out);
    // Typed text arrives one code point at a time as far as the limit allows.
    const std::string& typed = input_->inputString();
    for (size_t i = 0; i < typed.size();) {
      // The lead byte gives the length of the sequence: C3 means 2 bytes, E2 means 3, F0 means 4.
      size_t len = 1;
      unsigned char c = static_cast<unsigned char>(typed[i]);
      if (c >= 0xF0) len = 4;
      else if (c >= 0xE0) len = 3;
      else if (c >= 0xC0) len = 2;
      // A sequence cut short at the end of the input must not be read past it.
      len = std::min(len, typed.size() - i);
      // Control characters are dropped, and a negative limit means none. Rejected characters are
      // still stepped over below, so the loop ends.
      if (c >= 0x20 && c != 0x7F && (maxLength < 0 || utf8Length(out) < maxLength)) out.append(typed, i, len);
      i += len;
    }
    if (input_->getKeyDown(Key::Return) || input_->getKeyDown(Key::KeypadEnter) || input_->getKeyDown(Key::Escape))
      focusId_ = 0;
  }
  // Also trims a value that was passed in too long, focused or not.
  if (maxLength >= 0)
    while (utf8Length(out) > maxLength) popUtf8(out);
  // One pixel larger on each side and drawn first, so it shows as a rim around the field.
  if (focusId_ == id) fill({r.x - 1, r.y - 1, r.width + 2, r.height + 2}, style_.focusColor);
  fill(r, style_.fieldColor);
  text(r, out, 0);
  return out;
}

Rect Gui::window(int windowId, const Rect& local, const std::function<void(int)>& contents, const std::string& title) {
  nextId();
  Rect r = toScreen(local);
  fill(r, style_.windowColor);
  text({r.x, r.y, r.width, style_.titleHeight}, title, 1);
  // The pushed origin is already in screen pixels, so nested windows add up: in a window at (100,
  // 50), a control at (10, 30) lands on (110, 80).
  origins_.push_back({r.x, r.y});
  clips_.push_back(r);
  if (contents) contents(windowId);
  clips_.pop_back();
  origins_.pop_back();
  return local;
}

}  // namespace engine
