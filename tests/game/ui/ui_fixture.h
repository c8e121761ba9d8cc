// Shared set-up for the interface tests: a test world with a main camera,
// the class-wide interface state reset, a handler that records what it
// receives, and shortcuts for pointing at scene objects.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/ui/button_handler.h"
#include "game/ui/generic_button.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/ui_events.h"
#include "game/ui/toggle_buttons.h"
#include "game/ui/ui_builders.h"
#include "game/util/util.h"
#include "support/test_world.h"

// Records "pre:Name" and "click:Name" (with the button's validity, and a
// toggle's state as the handler sees it).
class RecordingHandler : public IButtonHandler {
 public:
  std::vector<std::string> log;
  bool takeTabbing = false;

  void HandleButtonPreClick(GenericButton& b) override { log.push_back("pre:" + b.name()); }
  void HandleButtonClick(GenericButton& b) override {
    std::string entry = "click:" + b.name();
    if (auto* toggle = dynamic_cast<ToggleButton*>(&b)) {
      entry += toggle->IsOn() ? " on" : " off";
      if (toggle->onState) entry += toggle->onState->activeSelf() ? " shown-on" : " shown-off";
    }
    log.push_back(entry);
  }
  bool HandleTabbingRight(GenericButton& b) override {
    if (takeTabbing) log.push_back("tab-right:" + b.name());
    return takeTabbing;
  }
  size_t clicks() const {
    size_t n = 0;
    for (auto& e : log) n += e.rfind("click:", 0) == 0;
    return n;
  }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    tw.build([](engine::World& w) { ui_builders::makeMainCamera(w); });
  }

  RecordingHandler* makeHandler(const std::string& name = "Handler") {
    RecordingHandler* h = nullptr;
    tw.build([&](engine::World& w) { h = w.createObject(name)->addComponent<RecordingHandler>(); });
    return h;
  }

  template <class Button>
  Button* makeButton(const std::string& name, engine::Vec3 position, IButtonHandler* handler) {
    Button* b = nullptr;
    tw.build([&](engine::World& w) {
      b = ui_builders::makeButton<Button>(w, {.name = name, .position = position, .label = name});
      b->mButtonHandler = handler;
    });
    return b;
  }

  engine::Vec2 screenOf(engine::Vec3 world) { return tw.run().toScreen(world); }
  engine::Vec2 screenOf(const engine::Behaviour& b) { return screenOf(b.object().position()); }

  // Pointer down on the next frame (the frame runs).
  void pressOn(engine::Vec2 p) {
    tw.run().press(p);
    tw.frames(1);
  }
  void releaseAt(engine::Vec2 p) {
    tw.run().release(p);
    tw.frames(1);
  }

  testing_support::TestWorld tw;
};
