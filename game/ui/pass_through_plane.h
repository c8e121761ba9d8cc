// The contract between a button and the scrolling or swiping panel that
// contains it: the button reports its press, drags and release so the panel
// can scroll instead. The scrolling and swiping panels fill these in; the
// base does nothing. Owned by the UI framework.
#pragma once

#include "game/ui/button_handler.h"

class PassThroughPlane : public IButtonHandler {
 public:
  virtual void MouseDownFromButton() {}
  virtual void MouseDragFromButton() {}
  virtual void MouseUpFromButton() {}
};
