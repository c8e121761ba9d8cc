// The small result-screen behaviours and the other result screens: pop-in,
// one-shot punch, the star row, the lost-level and level-locked dialogs, and
// the game-won screen's links.
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/url_opener.h"
#include "game/progression/game_won_screens.h"
#include "game/progression/result_dialogs.h"
#include "game/progression/result_effects.h"
#include "progression_fixture.h"

namespace {

using engine::Vec3;

// Each test builds its own small scene, lets a frame or two pass so the components can start, and
// then calls them directly. Animations are checked by moving the world's clock to a chosen moment
// and reading scale or text there, so the advances within a test add up and their sizes matter.
// The dialog and link tests hand named buttons straight to the handlers and read what came out:
// visibility, the next scene's name, or the addresses given to a recording opener.
class ResultScreensTest : public ProgressionTest {};

TEST_F(ResultScreensTest, StarPopsInAboveItsSizeAndSettlesBackOnIt) {
  EndStarScript* star = nullptr;
  tw.build([&](engine::World& w) {
    auto* o = w.createObject("Star");
    o->setLocalScale({0.5f, 0.5f, 1});
    o->addComponent<engine::SpriteRenderer>();
    star = o->addComponent<EndStarScript>();
  });
  tw.frames(1);
  star->Hide();
  EXPECT_FALSE(star->getComponent<engine::SpriteRenderer>()->enabled());

  star->StartGlowing();
  EXPECT_TRUE(star->getComponent<engine::SpriteRenderer>()->enabled());
  tw.advance(0.2f);
  // 0.2 s in, the star stands at 1.25, two and a half times the 0.5 it was built with.
  EXPECT_NEAR(star->object().localScale().x, 1.25f, 1e-3f);
  tw.advance(0.4f);
  // At 0.6 s in all it is back on exactly 0.5, so the size restored is the one it had before the
  // pop, not a scale of 1.
  EXPECT_EQ(star->object().localScale(), (Vec3{0.5f, 0.5f, 1}));
}

TEST_F(ResultScreensTest, PulsationPunchesOnlyAsOftenAsSet) {
  PulsationScript* pulse = nullptr;
  tw.build([&](engine::World& w) {
    pulse = w.createObject("YouWinText")->addComponent<PulsationScript>();
    pulse->speed = 0.3f;
    pulse->delayTime = 0.1f;
    pulse->numberOfTimes = 1;
    pulse->shouldLoop = true;  // a count wins over the loop flag
  });
  tw.frames(1);
  EXPECT_FALSE(pulse->shouldLoop);
  pulse->StartPulsating();
  // With a delay of 0.1 s, 0.2 s lands inside the punch. The 0.5 s further down brings the total
  // to 0.7 s, past its end.
  tw.advance(0.2f);
  EXPECT_TRUE(engine::tween::isTweening(pulse->object()));
  tw.advance(0.5f);
  EXPECT_EQ(pulse->object().localScale(), (Vec3{1, 1, 1}));

  // The count of 1 was used up by the first run and a new start does not refill it, so at the same
  // 0.2 s no tween is running.
  pulse->StartPulsating();
  tw.advance(0.2f);
  EXPECT_FALSE(engine::tween::isTweening(pulse->object()));
}

TEST_F(ResultScreensTest, StarRowShowsAtMostThreeStarsOneAfterAnother) {
  StarDisplayController* row = nullptr;
  engine::TextLabel* message = nullptr;
  std::vector<engine::SceneObject*> stars;
  tw.build([&](engine::World& w) {
    auto* o = w.createObject("Stars");
    message = w.createObject("Message", o)->addComponent<engine::TextLabel>();
    message->text = "placeholder";
    // Four stars here and four messages below: the limit of three has to come from the row itself,
    // since neither list would stop it there.
    for (int i = 0; i < 4; ++i) stars.push_back(w.createObject("Star", o));
    row = o->addComponent<StarDisplayController>();
    for (auto* s : stars) row->starObjs.emplace_back(s);
  });
  tw.frames(1);
  EXPECT_EQ(message->text, "");
  EXPECT_EQ(stars[0]->localScale(), (Vec3{0, 0, 0}));

  row->ShowStars(7, {"Good", "Great", "Superb", "Unused"});
  EXPECT_EQ(row->numOfStars, 3);
  // The clock runs on from ShowStars: 2.1 s shows the first message, 4.1 s the second, and by 8.3
  // s the third star is done and the text has been cleared.
  tw.advance(2.1f);
  EXPECT_EQ(message->text, "Good");
  tw.advance(2.0f);
  EXPECT_EQ(message->text, "Great");
  EXPECT_EQ(stars[0]->localScale(), (Vec3{1, 1, 1}));
  tw.advance(4.2f);
  EXPECT_EQ(message->text, "");
  EXPECT_EQ(stars[2]->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(stars[3]->localScale(), (Vec3{0, 0, 0}));

  // None asked for: nothing starts.
  row->ShowStars(0, {"Good"});
  tw.advance(2.5f);
  EXPECT_EQ(message->text, "");
}

TEST_F(ResultScreensTest, LostAndLockedDialogs) {
  LostLevelDialogController* lost = nullptr;
  CantPlayLevelDialogController* locked = nullptr;
  engine::TextLabel* explanation = nullptr;
  tw.build([&](engine::World& w) {
    lost = ui_builders::makeDialog<LostLevelDialogController>(w, {.name = "LostLevelDialog"}, false);
    explanation = w.createObject("ExplanationText", &lost->object())->addComponent<engine::MeshTextLabel>();
    locked = ui_builders::makeDialog<CantPlayLevelDialogController>(w, {.name = "CantPlayDialog"}, true);
  });
  tw.frames(2);

  locked->Show(true, false, "Win level 3 first");
  EXPECT_TRUE(locked->IsVisible());
  EXPECT_EQ(locked->textField->text, "Win level 3 first");
  locked->HandleButtonClick(*makeButton("OkButton"));
  EXPECT_FALSE(locked->IsVisible());

  lost->Show(true, false, "No moves left");
  EXPECT_EQ(explanation->text, "No moves left");
  // Restart is pressed before Quit because it is expected to leave the next scene's name empty.
  // After Quit the name is set, and the check could no longer tell the two apart.
  lost->HandleButtonClick(*makeButton("RestartButton"));
  EXPECT_TRUE(LoadingScreenController::nextSceneName.empty());
  lost->HandleButtonClick(*makeButton("QuitButton"));
  // The scene change needs a frame to take effect. The current scene is then the loading scene,
  // while the static name still holds the target.
  tw.frames(1);
  EXPECT_EQ(LoadingScreenController::nextSceneName, "TitleScene");
  EXPECT_EQ(tw.world().currentSceneName(), "LoadingScene");
}

TEST_F(ResultScreensTest, GameWonScreenOpensTheConfiguredPagesThroughTheUrlOpener) {
  engine::RecordingUrlOpener opener;
  // The opener is a local registered by its address, so it has to be unregistered before the test
  // returns or a dangling pointer would stay behind.
  engine::setUrlOpener(&opener);
  GameWonScreenController* screen = nullptr;
  tw.build([&](engine::World& w) {
    screen = w.createObject("ScreenController")->addComponent<GameWonScreenController>();
    screen->links.twitterPage = "https://social.example/maker";
    screen->links.appsPage = "https://maker.example/apps/";
    screen->links.facebookPage = "file:///etc/passwd";
    // An empty link differs from a refused one: its button leaves no entry in either of the
    // opener's lists.
    screen->links.freeGamesPage.clear();
  });
  tw.frames(1);

  screen->HandleButtonClick(*makeButton("TwitterIcon"));
  EXPECT_TRUE(clickSoundPlaying());
  screen->HandleButtonClick(*makeButton("MoreGamesButton"));
  screen->HandleButtonClick(*makeButton("FacebookIcon"));
  screen->HandleButtonClick(*makeButton("FreeGamesButton"));
  engine::setUrlOpener(nullptr);

  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://social.example/maker", "https://maker.example/apps/"}));
  EXPECT_EQ(opener.refused, (std::vector<std::string>{"file:///etc/passwd"}));
}

}  // namespace
