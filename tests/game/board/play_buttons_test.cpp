// The hint and shuffle buttons: counters, indicators and the unlimited state.
#include <gtest/gtest.h>

#include "engine/render/text_label.h"
#include "game/board/hint_button.h"
#include "game/board/shuffle_button.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// The world in tw owns the objects; the raw pointers are views into it and are good for as long as
// the fixture lives.
struct HintButtonFixture : ::testing::Test {
  TestWorld tw;
  HintButton* button = nullptr;
  engine::TextLabel* counter = nullptr;
  engine::SceneObject* unlimited = nullptr;

  void SetUp() override {
    // The indicator and the label are made under the button's object before the button joins it,
    // under the names it looks for. The counts are set after addComponent, and still the label
    // shows 2 in the first test, so it is filled from them later than that call.
    tw.build([this](engine::World& w) {
      auto* o = w.createObject("HintButton");
      auto* text = w.createObject("CounterText", o);
      counter = text->addComponent<engine::TextLabel>();
      unlimited = w.createObject("UnlimitedIndicator", o);
      button = o->addComponent<HintButton>();
      button->numOfRemainingHint = 2;
      button->numOfTotalHints = 2;
    });
  }
};

TEST_F(HintButtonFixture, CountsDownToNothingThenRefuses) {
  EXPECT_EQ(counter->text, "2");
  EXPECT_FALSE(unlimited->activeSelf());
  ASSERT_TRUE(button->canHint());
  button->descrementHint();
  EXPECT_EQ(counter->text, "1");
  button->descrementHint();
  EXPECT_EQ(counter->text, "0");
  EXPECT_FALSE(button->canHint());
}

TEST_F(HintButtonFixture, UnlimitedNeverCountsDownAndShowsTheIndicatorInsteadOfANumber) {
  // Starting from an empty allowance shows that the unlimited state overrides a spent counter and
  // does not depend on hints being left.
  button->numOfRemainingHint = 0;
  button->setUnlimited();
  // The state and its display are two calls: the first changes the count, the second swaps the
  // number for the indicator.
  button->setUnlimitedText();
  EXPECT_TRUE(button->canHint());
  // Unlimited is kept as a special value in the counter itself, so counting down has to leave it
  // alone; one less would turn it into an ordinary number.
  EXPECT_EQ(button->numOfRemainingHint, HintButton::UNLIMITED_HINTS);
  button->descrementHint();
  EXPECT_EQ(button->numOfRemainingHint, HintButton::UNLIMITED_HINTS);
  EXPECT_EQ(counter->text, "");
  EXPECT_TRUE(unlimited->activeSelf());
}

struct ShuffleButtonFixture : ::testing::Test {
  TestWorld tw;
  ShuffleButton* button = nullptr;
  engine::SceneObject* dots[3]{};
  engine::SceneObject* unlimited = nullptr;

  void SetUp() override {
    tw.build([this](engine::World& w) {
      auto* o = w.createObject("ShuffleButton");
      // The button has five children here, but the first test below finds four indicators, so this
      // one must be passed over by its name.
      w.createObject("Text", o);  // not an indicator
      for (int i = 0; i < 3; ++i) {
        dots[i] = w.createObject("Indicator" + std::to_string(i + 1), o);
        w.createObject("Unused", dots[i]);
        w.createObject("Used", dots[i]);
      }
      unlimited = w.createObject("UnlimitedIndicator", o);
      button = o->addComponent<ShuffleButton>();
    });
  }
  bool shown(int i) const { return dots[i]->activeSelf(); }
  // True when exactly the right one of the two marks is on; with both on or both off neither
  // unused() nor used() holds. activeSelf() looks at the object alone, so a hidden dot can still
  // report a mark, and shown() is asked separately.
  bool unused(int i) const { return dots[i]->find("Unused")->activeSelf() && !dots[i]->find("Used")->activeSelf(); }
  bool used(int i) const { return !dots[i]->find("Unused")->activeSelf() && dots[i]->find("Used")->activeSelf(); }
};

TEST_F(ShuffleButtonFixture, CollectsIndicatorsInChildOrderWithTheUnlimitedOneLastAllHidden) {
  // The size is asserted first because the lines below index up to 3.
  ASSERT_EQ(button->indicators.size(), 4u);
  EXPECT_EQ(button->indicators[0].get(), dots[0]);
  EXPECT_EQ(button->indicators[3].get(), unlimited);
  EXPECT_EQ(button->unlimitedIndicator.get(), unlimited);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(shown(i));
  EXPECT_FALSE(unlimited->activeSelf());
}

TEST_F(ShuffleButtonFixture, SpentShufflesTurnFromUnusedToUsedUntilNoneIsLeft) {
  button->setNumberOfTotalShuffles(3);
  button->setNumberOfRemainingShuffles(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown(i) && unused(i)) << i;
  button->descrementShuffles();
  // Dots are spent from the last to the first: with 2 of 3 left, dots 0 and 1 are unused and dot 2
  // is used.
  EXPECT_TRUE(unused(0) && unused(1) && used(2));
  button->descrementShuffles();
  button->descrementShuffles();
  EXPECT_EQ(button->numOfRemainingShuffles, 0);
  EXPECT_FALSE(button->canShuffle());
  // A spent dot stays visible with its other mark, so the player still sees how many shuffles the
  // board allowed.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown(i) && used(i)) << i;
  EXPECT_FALSE(unlimited->activeSelf());
  // A board start gives the allowance back.
  button->setNumberOfTotalShuffles(3);
  button->setNumberOfRemainingShuffles(3);
  EXPECT_TRUE(unused(2));
}

TEST_F(ShuffleButtonFixture, UnlimitedHidesEveryIndicatorButItsOwnAndStopsCounting) {
  button->setNumberOfTotalShuffles(3);
  // Starts from none left, so canShuffle() can turn true only through the unlimited state.
  button->setNumberOfRemainingShuffles(0);
  button->setUnlimited();
  EXPECT_TRUE(button->canShuffle());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(shown(i));
  EXPECT_TRUE(unlimited->activeSelf());
  button->descrementShuffles();
  // The count stays at 0 instead of going to -1, and the numbered dots are not brought back by the
  // call.
  EXPECT_EQ(button->numOfRemainingShuffles, 0);
  EXPECT_FALSE(shown(0));
}

}  // namespace
