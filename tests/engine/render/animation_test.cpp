// Animation controller parameters and the reactions scene data attaches.
#include "engine/render/animation.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

using namespace engine;

TEST(AnimationController, TriggersFireTheirReactionsOnceAndWaitWhenUnhandled) {
  testing_support::TestWorld tw;
  AnimationController* anim = nullptr;
  tw.build([&](World& w) { anim = w.createObject("Panel")->addComponent<AnimationController>(); });
  int slides = 0;
  anim->onTrigger("Running", [&](AnimationController&) { ++slides; });
  tw.frames(1);
  anim->setTrigger("Running");
  anim->setTrigger("Running");  // setting twice before it acts is one firing
  tw.frames(1);
  EXPECT_EQ(slides, 1);
  EXPECT_FALSE(anim->isTriggerSet("Running"));
  tw.frames(2);
  EXPECT_EQ(slides, 1);
  // A trigger nothing reacts to stays set until reset.
  anim->setTrigger("Off");
  tw.frames(1);
  EXPECT_TRUE(anim->isTriggerSet("Off"));
  anim->resetTrigger("Off");
  EXPECT_FALSE(anim->isTriggerSet("Off"));
  // An inactive panel keeps its trigger for when it is shown again.
  anim->object().setActive(false);
  anim->setTrigger("Running");
  tw.frames(1);
  EXPECT_EQ(slides, 1);
  anim->object().setActive(true);
  tw.frames(1);
  EXPECT_EQ(slides, 2);
}

TEST(AnimationController, BoolReactionsRunOnChangeToTheirValue) {
  testing_support::TestWorld tw;
  AnimationController* anim = nullptr;
  tw.build([&](World& w) { anim = w.createObject("Backdrop")->addComponent<AnimationController>(); });
  std::vector<std::string> log;
  anim->onBool("On", true, [&](AnimationController&) { log.push_back("in"); });
  anim->onBool("On", false, [&](AnimationController& a) {
    log.push_back("out");
    a.setTrigger("Done");  // parameters set by a reaction act on a later pass
  });
  anim->onTrigger("Done", [&](AnimationController&) { log.push_back("done"); });
  EXPECT_FALSE(anim->getBool("On"));
  anim->setBool("On", false);  // unset reads false: no change, no reaction
  tw.frames(1);
  anim->setBool("On", true);
  tw.frames(1);
  anim->setBool("On", true);
  tw.frames(1);
  anim->setBool("On", false);
  tw.frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"in", "out", "done"}));
  EXPECT_FALSE(anim->getBool("On"));
}

#include "engine/render/sprite.h"

TEST(AnimationController, ReadyMadeReactionsSlideAndFadeWithTweens) {
  testing_support::TestWorld tw;  // 100 frames per second
  AnimationController* anim = nullptr;
  SpriteRenderer* body = nullptr;
  tw.build([&](World& w) {
    SceneObject* panel = w.createObject("HelpDialog");
    panel->setLocalPosition({0, -20, 0});
    body = panel->addComponent<SpriteRenderer>();
    anim = panel->addComponent<AnimationController>();
    anim->onTrigger("Running", animation::slideTo({0, 0, 0}, {.duration = 0.5f, .ignoreTimeScale = true}));
    anim->onBool("Running", false, animation::fadeTo(0, {.duration = 0.25f, .ignoreTimeScale = true}));
  });
  tw.frames(1);
  tw.clock().setTimeScale(0);  // a paused game: interface animations still run
  anim->setTrigger("Running");
  tw.advance(0.6f);
  EXPECT_NEAR(anim->object().localPosition().y, 0, 1e-4);
  anim->setBool("Running", true);
  tw.frames(1);
  anim->setBool("Running", false);
  tw.advance(0.3f);
  EXPECT_NEAR(body->color.a, 0, 1e-4);
  EXPECT_EQ(body->color.r, 1);
}
