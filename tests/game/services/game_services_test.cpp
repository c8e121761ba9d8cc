// The game-service front: dormant in this configuration (buttons hidden, no
// call reaches the adapter, never signed in), and once switched on the
// achievement ladder, the buttons' sign-in fallbacks and the single instance.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/services/game_services_manager.h"
#include "support/test_world.h"

namespace {

// An adapter that records every call and signs in when asked.
class RecordingProxy : public GameServicesProxy {
 public:
  // Kept in call order and compared whole, so an extra, missing or swapped call fails a test.
  std::vector<std::string> calls;
  bool signedIn = false;
  // Signs in at once, within the call. The flag is set before the event is raised, so a listener
  // that asks IsSignedIn already gets true.
  void SignIn() override {
    calls.push_back("SignIn");
    signedIn = true;
    OnSignInSucceeded();
  }
  void ShowLeaderboard() override { calls.push_back("ShowLeaderboard"); }
  void ShowAchievement() override { calls.push_back("ShowAchievement"); }
  // Not recorded, so asking for the state does not disturb the expected lists of calls.
  bool IsSignedIn() override { return signedIn; }
  void SubmitScore(float, int) override { calls.push_back("SubmitScore"); }
  void UnlockAchievement(const std::string& id) override { calls.push_back("Unlock " + id); }
};

class GameServicesTest : public ::testing::Test {
 protected:
  // The buttons are in creation order: 0 login, 1 leaderboard, 2 achievement. The proxy stays null
  // when the scene is built without an adapter.
  struct Scene {
    GameServicesManager* manager = nullptr;
    RecordingProxy* proxy = nullptr;
    std::vector<engine::SceneObject*> buttons;
  };
  // The buttons are created before the manager and the adapter is assigned before the first frame,
  // so both are in place when that frame runs. A second call adds to the same world instead of
  // replacing it, which the tests that build more than once have to allow for.
  Scene build(bool withProxy) {
    Scene s;
    tw.build([&](engine::World& w) {
      for (const char* name : {GameServicesManager::LOGIN_BUTTON_NAME, GameServicesManager::LEADERBOARD_BUTTON_NAME,
                               GameServicesManager::ACHIEVEMENT_BUTTON_NAME})
        s.buttons.push_back(w.createObject(name));
      s.manager = services::createGameServicesManager(w);
      if (withProxy) {
        s.proxy = w.createObject("Proxy")->addComponent<RecordingProxy>();
        s.manager->gameServiceProxy = s.proxy;
      }
    });
    tw.frames(1);
    return s;
  }
  bool anyButtonShown(const Scene& s) const {
    for (auto* b : s.buttons)
      if (b->activeSelf()) return true;
    return false;
  }
  testing_support::TestWorld tw;
};

TEST_F(GameServicesTest, DormantServiceHidesItsButtonsCallsNothingAndNeverSignsIn) {
  Scene s = build(/*withProxy=*/true);
  EXPECT_FALSE(anyButtonShown(s));
  s.manager->SubmitScore(500);
  s.manager->SubmiAchievement(100);
  s.manager->UnlockAchievement(GameServiceSettings::ACHIEVEMENT_IDS[0]);
  EXPECT_TRUE(s.proxy->calls.empty());

  // Even a sign-in the adapter reports is not heard: the handlers are not attached.
  s.proxy->signedIn = true;
  s.proxy->OnSignInSucceeded();
  EXPECT_FALSE(s.manager->IsSignedIn());
  EXPECT_FALSE(anyButtonShown(s));
}

TEST_F(GameServicesTest, WithoutAnAdapterTheButtonsDoNothing) {
  Scene s = build(/*withProxy=*/false);
  EXPECT_FALSE(s.manager->IsAvailable());
  s.manager->OnLeaderboardButtonClicked();
  s.manager->OnAchievementButtonClicked();
  s.manager->OnLoginButtonClicked();
  // The press is remembered even though there is no adapter to sign in with.
  EXPECT_TRUE(s.manager->loginGameServiceButtonWasClicked);
  EXPECT_FALSE(s.manager->IsSignedIn());
}

TEST_F(GameServicesTest, SwitchedOnTheButtonsSignInFirstAndThenOpenTheViews) {
  Scene s = build(/*withProxy=*/true);
  // The handlers are attached by hand because this configuration leaves them off. Without this
  // step the adapter's success event would not be heard and the manager would stay signed out.
  s.manager->AttachServiceHandlers();
  s.manager->OnLeaderboardButtonClicked();
  // The first press is spent on signing in; the leaderboard itself opens when the button is
  // pressed again below.
  EXPECT_EQ(s.proxy->calls, (std::vector<std::string>{"SignIn"}));
  ASSERT_TRUE(s.manager->IsSignedIn());
  EXPECT_FALSE(s.buttons[0]->activeSelf());
  EXPECT_TRUE(s.buttons[1]->activeSelf());
  EXPECT_TRUE(s.buttons[2]->activeSelf());

  s.manager->OnLoginButtonClicked();  // signed in: only the click sound
  s.manager->OnLeaderboardButtonClicked();
  s.manager->OnAchievementButtonClicked();
  EXPECT_EQ(s.proxy->calls, (std::vector<std::string>{"SignIn", "ShowLeaderboard", "ShowAchievement"}));

  // Just the event is raised, and the adapter's own signedIn stays true. The manager is expected
  // to go by the event and not by the adapter's flag.
  s.proxy->OnSignedOut();
  EXPECT_FALSE(s.manager->IsSignedIn());
  EXPECT_TRUE(s.buttons[0]->activeSelf());
  EXPECT_FALSE(s.buttons[1]->activeSelf());
}

TEST_F(GameServicesTest, AchievementLadderUnlocksInOrderUpToTheFirstThresholdMissed) {
  const auto& ids = GameServiceSettings::ACHIEVEMENT_IDS;
  struct Case {
    float score;
    size_t unlocked;
  };
  // The scores sit on and just below the thresholds: 49 gives three achievements and 50 adds the
  // fourth. For 50 the expected calls are ids 0 to 3 in order, so one score sends all the steps it
  // reaches, not just the highest.
  for (const Case& c : std::vector<Case>{{9, 0}, {10, 1}, {49, 3}, {50, 4}, {100, 5}}) {
    Scene s = build(/*withProxy=*/true);
    // Set directly rather than through SignIn, which would put an entry of its own into the
    // recorded calls.
    s.manager->isSignedInToGameService = true;
    s.manager->SubmiAchievement(c.score);
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.unlocked; ++i) expected.push_back("Unlock " + ids[i]);
    EXPECT_EQ(s.proxy->calls, expected) << "score " << c.score;
    // A manager left alive would make the next case's manager remove itself as a duplicate. The
    // frame lets the removal take effect before the next build.
    s.manager->object().destroy();
    tw.frames(1);
  }
}

TEST_F(GameServicesTest, ASecondManagerRemovesItselfAndTheFirstKeepsTheNewButtonsHidden) {
  Scene first = build(/*withProxy=*/false);
  for (auto* b : first.buttons) b->destroy();  // gone with the scene that made them
  tw.frames(1);
  Scene second = build(/*withProxy=*/false);
  tw.frames(1);
  // The second manager is gone by now, so second.manager is not read from here on.
  EXPECT_EQ(GameServicesManager::GetInstance(), first.manager);
  EXPECT_TRUE(tw.world().findAll<GameServicesManager>().size() == 1);
  EXPECT_FALSE(anyButtonShown(second));
  // The surviving manager has taken up the new set: its reference points to the second leaderboard
  // button, not to the destroyed one.
  EXPECT_EQ(first.manager->leaderboardButton.get(), second.buttons[1]);
}

}  // namespace
