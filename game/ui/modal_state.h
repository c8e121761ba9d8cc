// ModalState: what the widget framework knows of the panels that block
// input. Today that is the count of open confirmation panels: every button
// press is refused while it is above 0. The screens' UIEvents opens and closes
// the panels and keeps the count; the widgets only read it here, so the
// framework needs nothing from the screens above it. Lives for the whole run,
// across scene loads.
#pragma once

struct ModalState {
  static inline int visibleDialogCount = 0;
};
