// The interface test scene end to end: taps open the sliding dialog and its
// button closes it; keys walk the menu, open the growing dialog and answer it
// through its own navigator and the notification to the screen.
#include <gtest/gtest.h>

#include "engine/render/text_label.h"
#include "game/ui/modal_stack.h"
#include "ui_fixture.h"

using engine::Key;

namespace {

class UiTestSceneTest : public ::testing::Test {
 protected:
  UiTestSceneTest() {
    ModalStack::Clear();
    Util::SetTouchDetected(false);
    EXPECT_TRUE(tw.load("UiTestScene"));
    tw.frames(2);
  }
  ~UiTestSceneTest() override { Util::SetTouchDetected(false); }

  std::string status() { return tw.find("Status")->getComponent<engine::TextLabel>()->text; }
  void tap(const std::string& name) {
    tw.run().tapWorld(tw.find(name)->position());
    tw.advance(0.5f);  // the zoom, then a slide
  }
  void key(Key k) {
    tw.run().pressKey(k);
    tw.frames(2);
  }
  testing_support::TestWorld tw;
};

TEST_F(UiTestSceneTest, TapsOpenAndCloseTheSlidingDialog) {
  tap("SlideDialogButton");
  EXPECT_EQ(status(), "Clicked: SlideDialogButton");
  EXPECT_TRUE(GenericDialogController::IsDialogVisible());
  ASSERT_NE(tw.find("MessageDialog"), nullptr);
  EXPECT_EQ(tw.find("MessageDialog")->position(), (engine::Vec3{0, 0, 0}));

  tap("MessageDialog/OkButton");
  EXPECT_FALSE(GenericDialogController::IsDialogVisible());
  EXPECT_EQ(tw.find("MessageDialog"), nullptr) << "parked and switched off";
}

TEST_F(UiTestSceneTest, KeysOpenTheGrowingDialogAndAnswerIt) {
  key(Key::Down);
  key(Key::Down);
  key(Key::Return);
  tw.advance(0.7f);
  EXPECT_EQ(status(), "Clicked: GrowDialogButton");
  ASSERT_TRUE(GenericDialogController::IsDialogVisible());

  // Behind the dialog the menu does not move; the dialog's own navigator does.
  key(Key::Right);
  key(Key::Return);
  tw.advance(0.3f);
  EXPECT_EQ(status(), "Answer: no");
  EXPECT_FALSE(GenericDialogController::IsDialogVisible());
  tw.advance(0.6f);
  EXPECT_EQ(tw.find("QuestionDialog"), nullptr);
  EXPECT_TRUE(tw.find("Menu/GrowDialogButton/Highlighter")) << "the menu kept its focus";
}

TEST_F(UiTestSceneTest, AnArrowKeyAfterATapBringsTheFocusBack) {
  auto highlighted = [&](const std::string& button) { return tw.find("Menu/" + button + "/Highlighter") != nullptr; };
  EXPECT_TRUE(highlighted("PlainButton"));
  tap("PlainButton");
  EXPECT_EQ(status(), "Clicked: PlainButton");
  EXPECT_TRUE(Util::IsTouchDetected());
  key(Key::Return);
  tw.advance(0.3f);
  EXPECT_EQ(status(), "Clicked: PlainButton") << "no confirm in touch mode";

  key(Key::Down);
  EXPECT_FALSE(Util::IsTouchDetected());
  EXPECT_FALSE(highlighted("PlainButton"));
  EXPECT_TRUE(highlighted("SlideDialogButton"));
}

}  // namespace
