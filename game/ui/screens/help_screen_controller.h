// The stand-alone help screen: a title plane at the top, a bottom bar, and
// between them the help pages on a swiping panel; a thanks panel and a more
// games link where the scene carries them. Any back key returns to the
// title. Owned by the panels.
#pragma once

#include <string>

#include "game/ui/screen_controller.h"

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class HelpScreenController : public ScreenController {
 public:
  // Set in the scene: the panel "ThanksButton" shows.
  engine::Weak<engine::SceneObject> thanksDialog;
  // Configuration: the maker's site; "MoreGamesButton" opens its /apps/ page.
  std::string makerSiteUrl;

  void onFirstFrame() override;
  void update() override;
  void HandleButtonClick(GenericButton& button) override;
};
