// The receiving side of every button: screens, boards, dialogs and panels
// derive from IButtonHandler and tell buttons apart by their scene objects'
// names. Owned by the UI framework.
#pragma once

#include "engine/behaviour.h"

class GenericButton;

class IButtonHandler : public engine::Behaviour {
 public:
  // No button of this game raises it; kept for handlers that want the press.
  virtual bool HandleButtonDown(GenericButton& button);
  // Sent by rubber kinds on release, before the validity test.
  virtual void HandleButtonPreClick(GenericButton& button);
  virtual void HandleButtonClick(GenericButton& button);
  // True when the handler moved the keyboard focus itself, so the navigator
  // picks no neighbour.
  virtual bool HandleTabbingLeft(GenericButton& button);
  virtual bool HandleTabbingRight(GenericButton& button);
  virtual bool HandleTabbingUp(GenericButton& button);
  virtual bool HandleTabbingDown(GenericButton& button);
};
