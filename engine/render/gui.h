// The immediate-mode GUI: buttons, labels, windows and single-line text
// fields, laid out in screen pixels with the origin at the top-left (the way
// such layouts are written), drawn above every camera.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class Input;
class Texture;

struct GuiStyle {
  Color buttonColor{0.25f, 0.25f, 0.28f, 0.92f};
  Color buttonHotColor{0.35f, 0.35f, 0.40f, 0.95f};
  Color buttonActiveColor{0.18f, 0.18f, 0.20f, 0.95f};
  Color windowColor{0.12f, 0.12f, 0.14f, 0.94f};
  Color fieldColor{0.05f, 0.05f, 0.06f, 0.95f};
  Color focusColor{0.45f, 0.60f, 0.95f, 1.0f};
  Color textColor = Color::white();
  int fontSize = 16;
  float titleHeight = 22;
  std::string font;  // empty: the default interface font
};

// Rectangles given to the GUI: x, y of the top-left corner, y growing down.
class Gui {
 public:
  // Starts a GUI pass for this frame's input and screen size.
  void beginFrame(const Input& input, int screenWidth, int screenHeight);
  // True on the frame the pointer is released over the button it went down on.
  bool button(const Rect& r, const std::string& text, const Texture* image = nullptr);
  void label(const Rect& r, const std::string& text);
  // Returns the edited text: typed characters go to the focused field, up to
  // `maxLength` characters (UTF-8 code points); Backspace removes the last.
  std::string textField(const Rect& r, const std::string& text, int maxLength);
  // A framed window with a title; `contents` lays out controls relative to the
  // window's top-left corner and is clipped to it. Returns the window's rect.
  Rect window(int id, const Rect& r, const std::function<void(int)>& contents, const std::string& title);

  // The pass's quads, in engine screen pixels (origin bottom-left).
  const DrawList& drawList() const { return list_; }
  bool hasKeyboardFocus() const { return focusId_ != 0; }
  // The pointer went down on a control this frame (the game may ignore it then).
  bool pointerCaptured() const { return activeId_ != 0; }
  GuiStyle& style() { return style_; }

 private:
  int nextId() { return ++idCounter_; }
  Rect toScreen(const Rect& r) const;  // applies the window origin
  void fill(const Rect& screenRect, Color c, const Texture* tex = nullptr);
  void text(const Rect& screenRect, const std::string& s, int align);  // align: 0 left, 1 centre

  GuiStyle style_;
  DrawList list_;
  const Input* input_ = nullptr;
  int screenW_ = 0, screenH_ = 0;
  Vec2 pointer_;  // top-left origin
  bool pressed_ = false, released_ = false;
  int idCounter_ = 0;
  int activeId_ = 0;  // control the pointer went down on (kept across frames)
  int focusId_ = 0;   // text field with the keyboard
  bool focusSeen_ = false;
  int order_ = 0;
  std::vector<Vec2> origins_;
  std::vector<Rect> clips_;
};

// Counts UTF-8 code points.
int utf8Length(const std::string& s);

}  // namespace engine
