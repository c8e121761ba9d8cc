// Sections and screens: the slide with its first-action rule, the
// first-frame action by name, screen-size tracking, the focus hand-off, and
// the screen base's pause, volume messages, music switch, safe-area points
// and quit flush; the pause and loading panels.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_fx_manager.h"
#include "game/audio/sound_setup.h"
#include "game/ui/button_controller.h"
#include "game/ui/screen_controller.h"
#include "game/ui/section_controller.h"
#include "ui_fixture.h"

using engine::Vec3;

namespace {

// Counts the section's callbacks while keeping its real layout work, since AdjustPositions calls
// the base first. StartUp is reached through the operation table, as an initial action is given by
// name.
class CountingSection : public SectionController {
 public:
  int adjustCount = 0, doneShowing = 0, actionRuns = 0;
  void AdjustPositions() override {
    SectionController::AdjustPositions();
    ++adjustCount;
  }
  void onDoneShowing() override { ++doneShowing; }
  void StartUp() { ++actionRuns; }
  const engine::OperationTable& operations() const override {
    static const engine::OperationTable table =
        engine::OperationTable::extending(SectionController::operations()).op("StartUp", &CountingSection::StartUp);
    return table;
  }
};

class SectionTest : public UiTest {
 protected:
  // The position is set before the first frame because the section takes it as its parking place,
  // the point to which Hide later returns it. An empty action means none is asked for.
  CountingSection* makeSection(Vec3 parked, const std::string& action = "") {
    CountingSection* s = nullptr;
    tw.build([&](engine::World& w) {
      auto* o = w.createObject("Board");
      o->setPosition(parked);
      s = o->addComponent<CountingSection>();
      s->initialAction = action;
    });
    return s;
  }
};

TEST_F(SectionTest, FirstShowAlwaysSlidesAndHideParksAndDeactivates) {
  auto* s = makeSection({0, 20, 3});
  tw.frames(1);
  tw.clock().setTimeScale(0);  // slides run on real time
  // The flag is already true while the section is still parked off screen, so the first Show may
  // not rely on it to skip the slide.
  ASSERT_TRUE(s->isVisible);
  s->Show();
  tw.advance(0.5f);
  // Halfway through, the section must be strictly between its two ends, which rules out a jump. It
  // arrives by 1.02 seconds and keeps its depth of 3.
  EXPECT_GT(s->object().position().y, 0.0f);
  EXPECT_LT(s->object().position().y, 20.0f);
  tw.advance(0.52f);
  EXPECT_EQ(s->object().position(), (Vec3{0, 0, 3}));
  EXPECT_EQ(s->doneShowing, 1);

  // Already shown: only the object is activated, nothing moves.
  s->object().setPosition({1, 1, 3});
  s->Show();
  tw.advance(1.1f);
  EXPECT_EQ(s->object().position(), (Vec3{1, 1, 3}));
  EXPECT_EQ(s->doneShowing, 1);

  s->Hide();
  // The section counts as hidden as soon as Hide is called, but its object stays active until the
  // slide out has ended.
  EXPECT_FALSE(s->IsVisible());
  tw.advance(1.02f);
  EXPECT_EQ(s->object().position(), (Vec3{0, 20, 3}));
  EXPECT_FALSE(s->object().activeSelf());
  s->Hide();  // already hidden: nothing happens
  // A running tween here would mean that the second Hide had started another slide.
  EXPECT_FALSE(engine::tween::isTweening(s->object()));
}

TEST_F(SectionTest, FirstHideRunsEvenThoughTheSectionStartsVisible) {
  auto* s = makeSection({0, -20, 0});
  tw.frames(1);
  // Moved only after the first frame, when the parking place is already known. Hide must therefore
  // return to -20 and not stay at the middle.
  s->object().setPosition({0, 0, 0});
  s->Hide();
  tw.advance(1.02f);
  EXPECT_EQ(s->object().position(), (Vec3{0, -20, 0}));
  EXPECT_FALSE(s->object().activeSelf());
}

TEST_F(SectionTest, InitialActionRunsByNameAndScreenChangesAreTracked) {
  auto* s = makeSection({}, "StartUp");
  // An action name that matches no operation is skipped without an error.
  auto* silent = makeSection({}, "NoSuchOperation");
  tw.frames(2);
  EXPECT_EQ(s->actionRuns, 1);
  EXPECT_EQ(silent->actionRuns, 0);
  // The first sight of the screen size counts as a change, so one adjustment is made at the start.
  // Later frames add none until the size differs.
  EXPECT_EQ(s->adjustCount, 1);
  EXPECT_EQ(s->lastScreenWidth, 1400);
  tw.frames(3);
  EXPECT_EQ(s->adjustCount, 1);
  tw.world().screen().setSize(1000, 1000);
  tw.frames(2);
  EXPECT_EQ(s->adjustCount, 2);
  EXPECT_EQ(s->lastScreenWidth, 1000);
}

TEST_F(SectionTest, ActivateButtonControllerFocusesTheChosenButton) {
  CountingSection* s = nullptr;
  GenericButton *first = nullptr, *second = nullptr;
  tw.build([&](engine::World& w) {
    auto* o = w.createObject("Board");
    first = ui_builders::makeButton<RubberButton>(w, {.name = "First", .position = {-2, 0, 0}, .parent = o});
    second = ui_builders::makeButton<RubberButton>(w, {.name = "Second", .position = {2, 0, 0}, .parent = o});
    o->addComponent<ButtonController>();
    s = o->addComponent<CountingSection>();
    // Differs from the button that the controller focuses by itself, so the hand-off can be seen.
    // The highlight has to leave the first button as well as reach the second.
    s->activeButton = second;
  });
  tw.frames(1);
  EXPECT_TRUE(first->highlighter->activeSelf());
  s->ActivateButtonController();
  EXPECT_FALSE(first->highlighter->activeSelf());
  EXPECT_TRUE(second->highlighter->activeSelf());
  EXPECT_EQ(s->buttonController->activeButton.get(), second);
}

class ScreenTest : public UiTest {
 protected:
  // Works for any screen type that has a musicAudioClip. The clip is assigned before the first
  // frame runs, because that is when the screen compares it with the music being played.
  template <class Screen = ScreenController>
  Screen* makeScreen(engine::ClipPtr clip = nullptr, const std::string& name = "ScreenController") {
    Screen* s = nullptr;
    tw.build([&](engine::World& w) {
      s = w.createObject(name)->addComponent<Screen>();
      s->musicAudioClip = clip;
    });
    return s;
  }
};

TEST_F(ScreenTest, PauseRestoresTheTimeScaleOfTheFirstFrame) {
  tw.clock().setTimeScale(0.5f);
  auto* s = makeScreen();
  tw.frames(1);
  // Set after the screen's first frame, so it is not remembered: leaving the pause gives 0.5 again
  // and not 2.
  tw.clock().setTimeScale(2);
  s->Pause(true);
  EXPECT_TRUE(s->IsPaused());
  EXPECT_EQ(tw.clock().timeScale(), 0.0f);
  s->Pause(false);
  EXPECT_EQ(tw.clock().timeScale(), 0.5f);
}

TEST_F(ScreenTest, VolumeMessagesSetThePlayersAndStoreTheValues) {
  sounds::createSoundManagers(tw.world());
  makeScreen();
  tw.frames(1);
  // Messages carry percent while players and preferences hold fractions, so 40 is stored as 0.4.
  tw.world().broadcast("OnMusicVolumeChanged", 40.0f);
  EXPECT_FLOAT_EQ(tw.prefs().getFloat("musicVolume"), 0.4f);
  EXPECT_FLOAT_EQ(MusicManager::GetInstance()->globalVolume, 0.4f);
  tw.world().broadcast("OnSoundVolumeChanged", 50.0f);
  EXPECT_FLOAT_EQ(tw.prefs().getFloat("soundVolume"), 0.5f);
  EXPECT_FLOAT_EQ(SoundFxManager::GetInstance()->globalVolume, 0.5f);
  // Not a number: ignored.
  tw.world().broadcast("OnMusicVolumeChanged", "loud");
  EXPECT_FLOAT_EQ(tw.prefs().getFloat("musicVolume"), 0.4f);
}

TEST_F(ScreenTest, MusicSwitchesOnlyToADifferentTune) {
  sounds::createSoundManagers(tw.world());
  auto tune = engine::makeSilentClip("tune", 48000 * 10);
  auto other = engine::makeSilentClip("other", 48000 * 10);
  tw.frames(1);
  MusicManager::SwapMusic(tune, 0);
  // Lets the tune get well past its start, so that playing on can be told from starting again.
  tw.advance(1);
  auto* source = MusicManager::GetInstance()->object().getComponent<engine::AudioSource>();
  float playedSoFar = source->time();
  ASSERT_GT(playedSoFar, 0.5f);

  makeScreen(tune);
  tw.frames(1);
  EXPECT_GE(source->time(), playedSoFar) << "the same tune plays on";

  // The first screen still exists in this world, so the second gets a name of its own.
  makeScreen(other, "SecondScreen");
  tw.frames(1);
  EXPECT_EQ(MusicManager::GetPlayingAudioClip(), other);
  EXPECT_LT(source->time(), 0.1f);
}

TEST_F(ScreenTest, SafeAreaEdgesAndQuitFlush) {
  // The view is 10 units high on 1000 pixels. The safe area leaves out 100 pixels, or 1 unit, at
  // the bottom and at the top, so the edges move from -5 and 5 to -4 and 4.
  tw.world().screen().setSafeArea({0, 100, 1400, 800});
  auto* s = makeScreen();
  tw.frames(1);
  EXPECT_NEAR(s->bottomPosition.y, -4.0f, 1e-4f);
  EXPECT_NEAR(s->topPosition.y, 4.0f, 1e-4f);
  tw.prefs().setInt("something", 1);
  // Makes sure there is something to flush; without a pending change the check after quit would
  // prove nothing.
  ASSERT_TRUE(tw.prefs().hasUnsavedChanges());
  tw.world().quit();
  EXPECT_FALSE(tw.prefs().hasUnsavedChanges());
}

// The design-aspect fit leaves the view whole on screens of any shape.
TEST(ScreenFitTest, ViewportStaysOnTheScreenForAnyShape) {
  const struct { int width, height; } screens[] = {{1400, 1000}, {1920, 1080}, {1024, 768}, {1000, 1000}, {600, 1000}};
  for (auto s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    // The screen size is fixed when the world is made, so each shape gets a new world and the test
    // needs no shared fixture.
    testing_support::TestWorld tw(100, s.width, s.height);
    ScreenController* screen = nullptr;
    tw.build([&](engine::World& w) {
      ui_builders::makeMainCamera(w);
      screen = w.createObject("ScreenController")->addComponent<ScreenController>();
    });
    engine::Rect drawn = engine::Camera::main()->pixelRect();
    EXPECT_GE(drawn.x, 0);
    EXPECT_GE(drawn.y, 0);
    EXPECT_LE(drawn.xMax(), s.width);
    EXPECT_LE(drawn.yMax(), s.height);
    // Narrower than 14:10 the whole design width shows, with more height around it.
    const float aspect = float(s.width) / float(s.height);
    // At 1000x1000 the aspect is 1 and the half height grows to 7; at 600x1000 it is about 11.67.
    // At 1920x1080 it stays 5, as a wider screen adds no height.
    const float halfHeight = aspect < 1.4f ? 5 * 1.4f / aspect : 5;
    EXPECT_NEAR(screen->bottomPosition.y, -halfHeight, 1e-3f);
    EXPECT_NEAR(screen->topPosition.y, halfHeight, 1e-3f);
  }
}

TEST_F(ScreenTest, PauseBoardVanishesAtOnceAndDropsInWhenShown) {
  auto* board = makeScreen<PauseBoardController>(nullptr, "PauseBoard");
  board->object().setPosition({0, 12, 1});
  tw.frames(1);
  // The board has to drop in while the game is paused, so its slide may not depend on scaled time.
  tw.clock().setTimeScale(0);
  board->Show();
  tw.advance(0.52f);
  EXPECT_EQ(board->object().position(), (Vec3{0, 0, 1}));
  board->Hide();
  // No time passes between Hide and this check, so the board cannot be waiting for a slide out.
  EXPECT_FALSE(board->object().activeSelf());
  // Must leave the board active and in the middle within the same call, again with no frame in
  // between.
  board->ShowWithoutTween();
  EXPECT_TRUE(board->object().activeSelf());
  EXPECT_EQ(board->object().position(), (Vec3{0, 0, 1}));
}

TEST_F(ScreenTest, LoadingBoardHidesItselfAndSlidesInWithNoCompletionStep) {
  auto* board = makeScreen<LoadingBoardController>(nullptr, "LoadingBoard");
  board->object().setPosition({5, 5, 2});
  tw.frames(1);
  // Nobody called Hide: the board switches itself off in its first frame and waits for Show.
  EXPECT_FALSE(board->object().activeSelf());
  board->Show();
  // Much shorter than a section's slide, which takes about a second. Both x and y return to 0
  // while the depth stays at 2.
  tw.advance(0.12f);
  EXPECT_TRUE(board->object().activeSelf());
  EXPECT_EQ(board->object().position(), (Vec3{0, 0, 2}));
  EXPECT_FALSE(board->hasOperation("onTweenCompleteCallBack"));
}

}  // namespace
