// SwipingPlane: a horizontal pager over the scene's pages (objects named
// "Page1", "Page2", ... carrying a PageContainer). A drag moves it along x
// once it passes a small dead zone; on release it settles on the nearest page
// or, when the drag stayed on the current page but went far enough, steps one
// page. The arrow buttons, arrow keys and a gamepad step it too, and a
// vertical step hands the keyboard focus to the back button. Owned by the
// level select (scrolling, swiping and sliders).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "game/ui/pass_through_plane.h"

class GenericButton;

// Marks a page of a swiping panel; the page's number is in its object's name.
class PageContainer : public engine::Behaviour {};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class SwipingPlane : public PassThroughPlane {
 public:
  // ---- state ----
  // Every page of the scene, by world x, left to right.
  std::vector<engine::Weak<PageContainer>> pageContainerArrayList;
  int currentPageIndex = 0;
  engine::Weak<engine::SceneObject> currentTargetObject;
  engine::Vec3 v3StartPos, v3LastPos, v3Delta;
  float mousePosDiff = 0;
  float fStartTime = 0;
  engine::Vec3 topLeftPosition, topRightPosition;
  // The full screen width in world units, despite the name.
  float halfScreenDistance = 0;
  bool bTranslating = false;
  engine::Weak<GenericButton> previousButton, nextButton, backButton;
  bool isPageNavActive = false;
  // The card the keys act on; its ring shows while the keys have it.
  engine::Weak<GenericButton> focusedCard;
  bool isCardFocusShown = false;
  float previousXAxisValue = 0, previousYAxisValue = 0;

  // A drag is followed only once it is this far (world units) from the press.
  static constexpr float DRAG_DEAD_ZONE = 0.5f;
  // The arrow buttons go away once a drag is this long.
  static constexpr float HIDE_ARROWS_DISTANCE = 1.0f;
  // A drag longer than this share of the screen width turns the page.
  static constexpr float PAGE_TURN_SHARE = 1.0f / 6.0f;
  // Default focus durations: settling on the focused page, and moving to another.
  static constexpr float REFOCUS_SECONDS = 0.1f;
  static constexpr float FOCUS_SECONDS = 0.25f;

  void CreationSetUp() override;
  void FirstFrameSetUp() override;
  void update() override;
  void OnPressed() override;
  void OnDragged() override;
  void OnReleased() override;

  // Focuses the page numbered `pageNumber` (1-based); -1 seconds is the default.
  void FocusToPageNumber(int pageNumber, float tweenDuration);
  void focusToObject(engine::SceneObject& target, float tweenDuration);
  void onDoneFocusing();
  // The number in the page's name after "Page"; 0 when it is none, -1 without a page.
  static int GetPageNumberFromPage(const PageContainer* container);
  // The 1-based place of the first page holding `objectToFind` directly; -1 if none.
  int GetPageNumberForObject(const engine::SceneObject* objectToFind);
  void HandleButtonClick(GenericButton& button) override;
  // Gives the keys' focus to `card` (a button on one of the pages), shows its
  // ring and brings its page into view.
  void FocusCard(GenericButton& card);

  int pageCount() const { return static_cast<int>(pageContainerArrayList.size()); }

  const engine::OperationTable& operations() const override;

 private:
  // The pages are gathered on first use, so a screen may focus a page in a
  // first frame that runs before the panel's own.
  void collectPages();
  void resolveRelease();
  void readKeys();
  void showArrowButtons(bool previous, bool next);
  void stepPage(int direction);
  // The cards of every page, page by page.
  std::vector<GenericButton*> cards();
  void hideCardFocus();
  bool pagesCollected_ = false;
};
