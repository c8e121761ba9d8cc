// The immediate-mode GUI: clicks, text fields and what it draws.
#include "engine/render/gui.h"

#include <gtest/gtest.h>

#include "engine/input.h"

using namespace engine;

namespace {
constexpr int kW = 200, kH = 100;
// GUI rects are top-left based; the input is bottom-left based.
Vec2 at(float x, float yFromTop) { return {x, kH - yFromTop}; }
}  // namespace

TEST(Gui, ButtonClicksOnReleaseOverTheButtonItWentDownOn) {
  Gui gui;
  Input in;
  Rect r{10, 10, 50, 20};
  auto frame = [&](auto&& events) {
    in.beginFrame();
    events();
    gui.beginFrame(in, kW, kH);
    return gui.button(r, "OK");
  };
  EXPECT_FALSE(frame([&] { in.pointerPressed(0, at(20, 15)); }));
  EXPECT_TRUE(frame([&] { in.pointerReleased(0, at(25, 18)); }));
  // Down elsewhere, up on the button: no click.
  EXPECT_FALSE(frame([&] { in.pointerPressed(0, at(150, 80)); }));
  EXPECT_FALSE(frame([&] { in.pointerReleased(0, at(20, 15)); }));
  // Down on the button, up elsewhere: no click.
  EXPECT_FALSE(frame([&] { in.pointerPressed(0, at(20, 15)); }));
  EXPECT_FALSE(frame([&] { in.pointerReleased(0, at(150, 80)); }));
  // It drew a background and its label, inside its rectangle (bottom-left pixels).
  const auto& quads = gui.drawList().quads();
  ASSERT_GE(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].corners[0].x, 10);
  EXPECT_FLOAT_EQ(quads[0].corners[0].y, kH - 30);
}

TEST(Gui, TextFieldTakesTypingOnlyWhenFocusedAndHonoursTheLimit) {
  Gui gui;
  Input in;
  std::string value;
  Rect field{10, 40, 100, 20};
  auto frame = [&](auto&& events) {
    in.beginFrame();
    events();
    gui.beginFrame(in, kW, kH);
    value = gui.textField(field, value, 5);
  };
  frame([&] { in.textEntered("ab"); });
  EXPECT_EQ(value, "");  // not focused yet
  frame([&] { in.pointerPressed(0, at(20, 45)); });
  frame([&] {
    in.pointerReleased(0, at(20, 45));
    in.textEntered("h\xC3\xA9llo world");  // "héllo world": é is one character
  });
  EXPECT_EQ(value, "h\xC3\xA9llo");
  frame([&] { in.keyPressed(Key::Backspace); });
  EXPECT_EQ(value, "h\xC3\xA9ll");
  frame([&] {
    in.keyReleased(Key::Backspace);
    in.keyPressed(Key::Backspace);
  });
  frame([&] {
    in.keyReleased(Key::Backspace);
    in.keyPressed(Key::Backspace);
  });
  EXPECT_EQ(value, "h\xC3\xA9");  // a two-byte character goes whole
  // Clicking elsewhere takes the keyboard away.
  frame([&] { in.pointerPressed(0, at(150, 90)); });
  frame([&] { in.textEntered("zz"); });
  EXPECT_EQ(value, "h\xC3\xA9");
  EXPECT_FALSE(gui.hasKeyboardFocus());
}

TEST(Gui, WindowPlacesContentsRelativeToItsCornerAndClipsThem) {
  Gui gui;
  Input in;
  in.beginFrame();
  in.pointerPressed(0, at(65, 35));  // window (50,20) + button (10,10)
  gui.beginFrame(in, kW, kH);
  gui.window(
      7, {50, 20, 100, 60},
      [&](int id) {
        EXPECT_EQ(id, 7);
        gui.button({10, 10, 30, 20}, "In");
        gui.label({80, 0, 100, 20}, "spills over the right edge");
      },
      "Title");
  EXPECT_TRUE(gui.pointerCaptured());
  for (const auto& q : gui.drawList().quads()) {
    if (!q.hasMask) continue;
    EXPECT_LE(q.mask.xMax(), 150.0f + 1e-3f);
  }
}
