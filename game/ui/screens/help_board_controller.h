// The help board: how to play, with links to the privacy policy and the
// privacy settings, and on the title the acknowledgements. On the title it
// slides in like the other boards and returns to the main menu; in a game
// (where there is no title screen) it is made from a template when the help
// button is pressed and destroys itself when closed. Owned by the panels.
#pragma once

#include "game/ui/section_controller.h"

class TitleScreenController;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class HelpBoardController : public SectionController {
 public:
  // The title screen, or none in a game.
  engine::Weak<TitleScreenController> screenController;

  void onCreate() override;
  // The board takes the keys' focus whenever it comes into view.
  void onFirstFrame() override;
  void Show() override;
  void update() override;
  // In a game the back keys close the board, after every per-frame step has
  // seen them (so they open nothing behind it on their way).
  void lateUpdate() override;
  void HandleButtonClick(GenericButton& button) override;
  bool BlocksWhatLiesBehind() const override { return true; }

  void HideAcknowledgementButton();
  void ShowWithoutTween();

  const engine::OperationTable& operations() const override;

 private:
  void close();
};
