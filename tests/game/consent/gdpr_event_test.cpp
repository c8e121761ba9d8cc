// The older consent dialog placed in a scene beside its two panels.
#include "consent_fixture.h"
#include "engine/prefs.h"
#include "engine/render/text_label.h"

namespace {

// Builds the older dialog by hand, as an event object beside two named panels, and follows it from
// the fetch to the stored choice. It reads a different address from the newer dialog, appears
// after one second, and hides without leaving the scene. The reply must be scripted before
// buildScene(), because the request goes out in the first frames.
class GDPREventTest : public ConsentTest {
 protected:
  void buildScene() {
    tw.build([&](engine::World& w) {
      for (const char* name : {"GDPRDialog1", "GDPRDialog2"}) {
        auto* panel = w.createObject(name);
        panel->addComponent<engine::AnimationController>();
        panel->addComponent<ConfirmDialog>();
        ui_builders::makeLabel(w, "TitleText", "built-in title", {}, 0.5f, panel);
        ui_builders::makeLabel(w, "Text", "built-in text", {}, 0.5f, panel);
      }
      event = w.createObject("GDPREvent")->addComponent<GDPREvent>();
    });
  }
  std::string text(const char* panel, const char* label) {
    auto* o = tw.world().findAllNamed(panel, true).front()->find(label);
    return o->getComponent<engine::TextLabel>()->text;
  }
  GDPREvent* event = nullptr;
};

TEST_F(GDPREventTest, ShowsThePlainTextVariantOneSecondLaterAndStaysAfterTheChoice) {
  // The fixture's helper scripts the .xml address, so the .txt one is set directly. The root
  // element here is <t>, and the title has blanks to trim.
  http.replies["https://maker.test/gdpr/cst.txt"] = {
      200,
      "<t><titleText> Old title </titleText><text1>One</text1><text2>Two</text2><enableCheck>yes</enableCheck></t>",
      ""};
  buildScene();
  tw.frames(2);
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].url, "https://maker.test/gdpr/cst.txt");
  // The wording is already in both panels before the dialog becomes visible.
  EXPECT_EQ(text("GDPRDialog1", "TitleText"), "Old title");
  EXPECT_EQ(text("GDPRDialog2", "Text"), "Two");
  // Still hidden after 0.9 seconds and visible after 1.1.
  tw.advance(0.9f);
  EXPECT_FALSE(GDPREvent::isVisible);
  tw.advance(0.2f);
  EXPECT_TRUE(GDPREvent::isVisible);

  // The first call only moves on to the second question; "npa" is recorded once the second agrees.
  event->OnGDPRNo();
  event->OnGDPR2Agree();
  tw.frames(2);
  EXPECT_EQ(tw.prefs().getString("GDPR_npa"), "npa");
  // Only the banner is disposed of here, where the newer dialog disposes of all ads.
  EXPECT_EQ(adCalls, (std::vector<std::string>{"consent:npa", "dispose-banner"}));
  EXPECT_EQ(listener->heard, std::vector<std::string>{"changed:npa"});
  EXPECT_FALSE(GDPREvent::isVisible);
  tw.advance(2);
  EXPECT_NE(tw.world().findAllNamed("GDPREvent").size(), 0u) << "the older dialog stays in the scene";
}

TEST_F(GDPREventTest, StoredChoiceKeepsItHidden) {
  // A choice made earlier keeps the dialog hidden well past its one-second delay.
  tw.prefs().setString("GDPR_npa", "pa");
  buildScene();
  tw.advance(2);
  EXPECT_FALSE(GDPREvent::isVisible);
  EXPECT_EQ(text("GDPRDialog1", "TitleText"), "built-in title");
}

}  // namespace
