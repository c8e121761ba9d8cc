// UIEvents: the scene behaviour that runs the exit, reset and acknowledgement
// confirmations. Here only its class-wide count of open confirmation panels,
// which every button press consults; the confirmations themselves belong to
// the scene-flow code. Owned by the UI framework.
#pragma once

#include "engine/behaviour.h"

class UIEvents : public engine::Behaviour {
 public:
  // Confirmation panels open now; button presses are ignored while above 0.
  // Lives for the whole run, across scene loads.
  static int visibleDialogCount;
};
