// Buttons on the headless clock with scripted pointer input: delivery timing
// (paused and running), the dialog-count gate, both validity tests, the
// rubber zoom, selectable and toggle kinds, and what a button finds on its
// first frame.
#include <gtest/gtest.h>

#include "engine/render/text_label.h"
#include "engine/tween.h"
#include "game/audio/sound_fx_manager.h"
#include "game/audio/sound_setup.h"
#include "game/ui/modal_stack.h"
#include "game/ui/pass_through_plane.h"
#include "ui_fixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

using Log = std::vector<std::string>;

// Gives each test a fresh handler that logs what buttons report, as strings such as pre:PlayButton
// and click:PlayButton. The pointer helpers step the world, so a log read straight after releaseAt
// shows what the release frame delivered.
class ButtonTest : public UiTest {
 protected:
  RecordingHandler* handler = makeHandler();

  // Down on one frame, up on the next.
  void tapOn(const engine::Behaviour& b) {
    pressOn(screenOf(b));
    releaseAt(screenOf(b));
  }
};

TEST_F(ButtonTest, PlainButtonDeliversJustAfterReleaseAndAtOnceWhenPaused) {
  auto* b = makeButton<GenericButton>("PlainButton", {0, 0, 0}, handler);
  tw.frames(1);

  pressOn(screenOf(*b));
  EXPECT_TRUE(b->isMouseDown);
  EXPECT_TRUE(b->downStateLayer->activeSelf());
  releaseAt(screenOf(*b));
  EXPECT_TRUE(handler->log.empty()) << "delivery waits 0.01 s after the release";
  tw.frames(2);
  EXPECT_EQ(handler->log, Log{"click:PlainButton"});
  EXPECT_TRUE(b->mIsClicked);
  EXPECT_TRUE(Util::IsTouchDetected());
  EXPECT_FALSE(b->downStateLayer->activeSelf());

  // Paused: the click arrives in the release frame and the pressed look goes with it.
  handler->log.clear();
  // At time scale 0 game time stands still, so a 0.01 s wait on it would never end and the click
  // could not arrive.
  tw.clock().setTimeScale(0);
  pressOn(screenOf(*b));
  releaseAt(screenOf(*b));
  EXPECT_EQ(handler->log, Log{"click:PlainButton"});
  EXPECT_FALSE(b->downStateLayer->activeSelf());
}

TEST_F(ButtonTest, RubberButtonZoomsOnRealTimeThenClicksEvenWhenPaused) {
  auto* b = makeButton<RubberButton>("PlayButton", {0, 0, 0}, handler);
  // Starting from scale 2 rather than 1 shows that the zoom works from the button's own scale and
  // returns to it, not to a fixed size.
  b->object().setLocalScale({2, 2, 1});
  tw.frames(1);
  tw.clock().setTimeScale(0);

  // The tap itself gives just the pre call. The click follows the zoom: larger than 2 at 0.03 s,
  // delivered and back at 2 by 0.03 + 0.15 = 0.18 s.
  tapOn(*b);
  EXPECT_EQ(handler->log, Log{"pre:PlayButton"});
  tw.advance(0.03f);
  EXPECT_GT(b->object().localScale().x, 2.0f) << "zooming in while the game is paused";
  EXPECT_EQ(b->object().localScale().z, 1.0f);
  tw.advance(0.15f);
  EXPECT_EQ(handler->log, (Log{"pre:PlayButton", "click:PlayButton"}));
  EXPECT_EQ(b->object().localScale(), (Vec3{2, 2, 1}));
}

TEST_F(ButtonTest, AButtonUnderAPanelOfTheModalStackTakesNoPressOrReleaseUntilThePanelCloses) {
  auto* plain = makeButton<GenericButton>("PlainButton", {-3, 0, 0}, handler);
  auto* rubber = makeButton<RubberButton>("RubberButton", {3, 0, 0}, handler);
  engine::SceneObject* panel = nullptr;
  tw.build([&](engine::World& w) { panel = w.createObject("Panel"); });
  tw.frames(1);
  ModalStack::Enter(*panel);

  pressOn(screenOf(*plain));
  EXPECT_FALSE(plain->isMouseDown);
  EXPECT_FALSE(plain->downStateLayer->activeSelf());
  releaseAt(screenOf(*plain));
  tw.frames(2);
  EXPECT_TRUE(handler->log.empty()) << "nothing beneath the top panel reacts";

  sounds::createSoundManagers(tw.world());
  tw.frames(1);
  auto* fx = SoundFxManager::GetInstance();
  tapOn(*rubber);
  EXPECT_FALSE(fx->IsPlaying(fx->buttonClickSound));
  // Half a second is well beyond the 0.18 s a rubber button needs in the zoom test, so the empty
  // log means a refused tap and not a late one.
  tw.advance(0.5f);
  EXPECT_TRUE(handler->log.empty());

  panel->setActive(false);  // a panel switched off leaves the stack by itself
  tapOn(*rubber);
  EXPECT_TRUE(fx->IsPlaying(fx->buttonClickSound));
  tw.advance(0.5f);
  EXPECT_EQ(handler->log.back(), "click:RubberButton");
}

// The two validity tests, judged against recorded press data and the current pointer.
TEST_F(ButtonTest, ValidityBoundaries) {
  auto* b = makeButton<GenericButton>("B", {0, 0, 0}, nullptr);
  tw.frames(1);
  Vec2 pressPixel = screenOf(Vec3{0, 0, 0});
  struct Case {
    const char* what;
    float elapsed;
    float dragMax;
    Vec3 releaseWorld;
    bool valid;
  };
  // The cases fit two tests of which passing one is enough. A press under 3 s that ends within 20
  // px of its start counts whatever the drag; a quick one may also end farther off, if its drag
  // stayed small and it is near in world units. At 100 px to a unit, 0.3 units is 30 px: too far
  // for the first test, yet valid at 0.2 s without a drag and refused after a drag of 60.
  const Case cases[] = {
      {"quick tap on the spot", 0.2f, 0, {0, 0, 0}, true},
      {"2 s press within 20 px", 2.0f, 0, {0.15f, 0, 0}, true},
      {"4 s press within 20 px", 4.0f, 0, {0.15f, 0, 0}, false},
      {"3 s is too long", 3.0f, 0, {0, 0, 0}, false},
      {"quick but 30 px away, no drag", 0.2f, 0, {0.3f, 0, 0}, true},
      {"quick, 30 px away after a long drag", 0.2f, 60, {0.3f, 0, 0}, false},
      {"quick, on the spot after a long drag", 0.2f, 60, {0, 0, 0}, true},
      {"quick but 0.6 units away", 0.2f, 0, {0.6f, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The press is back-dated instead of running the clock, and each case sets all four recorded
    // values, so nothing carries over from the one before.
    b->mMouseDownTime = tw.clock().time() - c.elapsed;
    b->mClickWorldPosition = {0, 0, 0};
    b->mClickScreenPosition = pressPixel;
    b->mDragMaxDistance = c.dragMax;
    tw.world().input().pointerMoved(screenOf(c.releaseWorld));
    EXPECT_EQ(b->IsValidClick(), c.valid);
  }
}

TEST_F(ButtonTest, DragKeepsTheLargestDistanceAndAMissedPlaneReadsOrigin) {
  auto* b = makeButton<GenericButton>("B", {1, 1, 0}, handler);
  tw.frames(1);
  pressOn(screenOf(*b));
  // From the press at (1, 1) the pointer goes 2 units up, then back to 1 unit away; the kept
  // maximum stays 2. The frame after each move lets the button read that position before the next
  // replaces it.
  tw.run().drag(screenOf(Vec3{1, 3, 0}));
  tw.frames(1);
  tw.run().drag(screenOf(Vec3{1, 2, 0}));
  tw.frames(1);
  EXPECT_NEAR(b->mDragMaxDistance, 2.0f, 1e-3f);

  // A camera looking away from the button's plane never meets it.
  ButtonHitPlane plane{{0, 0, 5}, {0, 0, 1}};
  EXPECT_EQ(plane.intersect({{0, 0, 0}, {0, 0, -1}}), (Vec3{0, 0, 0}));
  EXPECT_EQ(plane.intersect({{0, 0, 0}, {1, 0, 0}}), (Vec3{0, 0, 0}));
  EXPECT_EQ(plane.intersect({{1, 2, 0}, {0, 0, 1}}), (Vec3{1, 2, 5}));
}

TEST_F(ButtonTest, LeavingTheButtonEndsThePress) {
  auto* b = makeButton<RubberButton>("B", {0, 0, 0}, handler);
  tw.frames(1);
  pressOn(screenOf(*b));
  tw.run().drag(screenOf(Vec3{6, 4, 0}));
  tw.frames(1);
  EXPECT_FALSE(b->isMouseDown);
  EXPECT_FALSE(b->downStateLayer->activeSelf());
}

TEST_F(ButtonTest, FirstFrameFindsLabelAndTheScreenControllersHandler) {
  // The button is built without a handler while the fixture's own one exists as well, so this
  // checks that it picks the one on ScreenController.
  RecordingHandler* screen = makeHandler("ScreenController");
  GenericButton* b = nullptr;
  tw.build(
      [&](engine::World& w) { b = ui_builders::makeButton<RubberButton>(w, {.name = "OkButton", .label = "Ok"}); });
  // Set after building but before the first frame, which is when the label text is taken over;
  // after that SetText writes to the label at once.
  b->mLabel = "Okay";
  tw.frames(1);
  EXPECT_EQ(b->handler(), screen);
  EXPECT_EQ(tw.find("OkButton/Text")->getComponent<engine::TextLabel>()->text, "Okay");
  b->SetText("Done");
  EXPECT_EQ(tw.find("OkButton/Text")->getComponent<engine::TextLabel>()->text, "Done");
}

TEST_F(ButtonTest, BuilderShrinksALongLabelToThePill) {
  engine::TextLabel *shortLabel = nullptr, *longLabel = nullptr;
  tw.build([&](engine::World& w) {
    auto* a = ui_builders::makeButtonObject(w, {.name = "A", .label = "OK", .width = 2});
    auto* b = ui_builders::makeButtonObject(w, {.name = "B", .label = "A much too long label here", .width = 2});
    shortLabel = a->find("Text")->getComponent<engine::TextLabel>();
    longLabel = b->find("Text")->getComponent<engine::TextLabel>();
  });
  EXPECT_LT(longLabel->characterSize, shortLabel->characterSize);
  // The label may fill 82% of the button's width, here 2 * 0.82 = 1.64 units, with a little room
  // for rounding. No frame is run, so the builder itself must have done the fitting.
  EXPECT_LE(longLabel->localSize().x, 2 * 0.82f + 1e-3f);
}

TEST_F(ButtonTest, KeyboardConfirmOnRubberAndPlainButtons) {
  auto* rubber = makeButton<RubberButton>("RubberButton", {-3, 0, 0}, handler);
  auto* plain = makeButton<GenericButton>("PlainButton", {3, 0, 0}, handler);
  tw.frames(1);
  // A key confirm on a rubber button goes through the same pre call and delay as a tap, while the
  // plain button's click is in the log as soon as the call returns.
  rubber->HandleKeyDownFromNonTouch();
  EXPECT_EQ(handler->log, Log{"pre:RubberButton"});
  tw.advance(0.2f);
  plain->HandleKeyDownFromNonTouch();
  EXPECT_EQ(handler->log, (Log{"pre:RubberButton", "click:RubberButton", "click:PlainButton"}));
}

// Keeps the order in which a button passes its press on to the panel.
class CountingPlane : public PassThroughPlane {
 public:
  Log calls;
  void MouseDownFromButton() override { calls.push_back("down"); }
  void MouseDragFromButton() override { calls.push_back("drag"); }
  void MouseUpFromButton() override { calls.push_back("up"); }
};

TEST_F(ButtonTest, ButtonsInsideAPanelTellThePanelAndOnlyPlainOnesStaySilent) {
  CountingPlane* plane = nullptr;
  tw.build([&](engine::World& w) { plane = w.createObject("Panel")->addComponent<CountingPlane>(); });
  auto* plain = makeButton<GenericButton>("PlainButton", {-3, 0, 0}, handler);
  auto* rubber = makeButton<RubberButton>("RubberButton", {3, 0, 0}, handler);
  plain->mContainerPlane = plane;
  rubber->mContainerPlane = plane;
  tw.frames(1);

  tapOn(*plain);
  // Three frames outlast the delivery wait of a plain button, so the empty handler log shows that
  // the panel got the press instead of the handler.
  tw.frames(3);
  EXPECT_EQ(plane->calls, (Log{"down", "up"}));
  EXPECT_FALSE(plain->downStateLayer->activeSelf()) << "the panel owns the press, not the down layer";
  EXPECT_TRUE(handler->log.empty());

  tapOn(*rubber);
  tw.advance(0.2f);
  EXPECT_EQ(handler->log, (Log{"pre:RubberButton", "click:RubberButton"}));
}

TEST_F(ButtonTest, SelectableButtonClicksOnThePress) {
  SelectableButton* b = nullptr;
  tw.build([&](engine::World& w) {
    auto* o = ui_builders::makeButtonObject(w, {.name = "TileButton"});
    // The test never assigns selectedStateLayer; the button has to find this child itself, so it
    // must exist before the first frame.
    w.createObject("SelectedState", o);
    b = o->addComponent<SelectableButton>();
    b->mButtonHandler = handler;
  });
  tw.frames(1);
  ASSERT_TRUE(b->selectedStateLayer);
  EXPECT_FALSE(b->selectedStateLayer->activeSelf());
  b->ShowSelectedState();
  EXPECT_TRUE(b->selectedStateLayer->activeSelf());
  pressOn(screenOf(*b));
  EXPECT_EQ(handler->log, Log{"click:TileButton"});
}

TEST_F(ButtonTest, ToggleShowsTheFlippedStateInsideTheHandlerAndAppliesItAfter) {
  ToggleButton* t = nullptr;
  tw.build([&](engine::World& w) {
    auto* o = ui_builders::makeButtonObject(w, {.name = "Toggle", .look = ui_builders::ButtonLook::Round, .width = 1});
    ui_builders::addToggleIcons(*o, "icon_sound_on.png", "icon_sound_off.png", 20);
    t = o->addComponent<ToggleButton>();
    t->mButtonHandler = handler;
  });
  tw.frames(1);
  t->SetIsOn(true);

  // Inside the handler the flag already reads off while the on icon is still shown; the icons
  // change after it returns. A handler must therefore take the new state from the flag.
  tapOn(*t);
  EXPECT_EQ(handler->log, Log{"click:Toggle off shown-on"});
  EXPECT_FALSE(t->IsOn());
  EXPECT_FALSE(t->onState->activeSelf());
  EXPECT_TRUE(t->offState->activeSelf());

  t->HandleKeyDownFromNonTouch();
  EXPECT_EQ(handler->log.back(), "click:Toggle on shown-off");
  EXPECT_TRUE(t->onState->activeSelf());

  // A tap long after the last one is judged on its own press, so the shown
  // state keeps following the flag.
  tw.advance(4.0f);
  tapOn(*t);
  EXPECT_FALSE(t->IsOn());
  EXPECT_FALSE(t->onState->activeSelf());
  EXPECT_TRUE(t->offState->activeSelf());

  // Pressed, then dragged away and let go: the handler hears of it, but the
  // flag goes back to the state still shown, so the next tap switches it.
  pressOn(screenOf(*t));
  releaseAt(screenOf(*t) + Vec2{300, 0});
  EXPECT_EQ(handler->log.back(), "click:Toggle on shown-off");
  EXPECT_FALSE(t->IsOn());
  EXPECT_TRUE(t->offState->activeSelf());
  tapOn(*t);
  EXPECT_TRUE(t->IsOn());
  EXPECT_TRUE(t->onState->activeSelf());
}

TEST_F(ButtonTest, SoundMusicAndKeypadTogglesApplyTheirState) {
  sounds::createSoundManagers(tw.world());
  // Storing 0 first proves that the keypad toggle writes the start-up value and does not just read
  // it back.
  tw.prefs().setInt("keypadVisible", 0);
  SoundToggleButton* sound = nullptr;
  MusicToggleButton* music = nullptr;
  KeypadToggleButton* keypad = nullptr;
  tw.build([&](engine::World& w) {
    auto* pad = w.createObject("KeypadButtons");
    pad->setActive(false);
    sound = ui_builders::makeButton<SoundToggleButton>(w, {.name = "Sound", .position = {-3, 0, 0}});
    music = ui_builders::makeButton<MusicToggleButton>(w, {.name = "Music", .position = {0, 0, 0}});
    keypad = ui_builders::makeButton<KeypadToggleButton>(w, {.name = "Keypad", .position = {3, 0, 0}});
  });
  tw.frames(1);
  EXPECT_TRUE(sound->IsOn());
  EXPECT_TRUE(music->IsOn());
  EXPECT_TRUE(keypad->IsOn()) << "the keypad always starts shown";
  EXPECT_EQ(tw.prefs().getInt("keypadVisible"), 1);
  ASSERT_TRUE(keypad->keypadButtons);
  EXPECT_TRUE(keypad->keypadButtons->activeSelf());

  // No time is run after the taps, so the toggles must apply and store their state within the
  // release frame. Sound and music are stored as text, the keypad as a number.
  tapOn(*sound);
  tapOn(*music);
  tapOn(*keypad);
  EXPECT_FALSE(SoundFxManager::GetInstance()->IsOn());
  EXPECT_EQ(tw.prefs().getString("soundIsOn"), "false");
  EXPECT_EQ(tw.prefs().getString("musicIsOn"), "false");
  EXPECT_EQ(tw.prefs().getInt("keypadVisible"), 0);
  EXPECT_FALSE(keypad->keypadButtons->activeSelf());
}

}  // namespace
