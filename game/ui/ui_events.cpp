// UIEvents' class-wide state.
#include "game/ui/ui_events.h"

int UIEvents::visibleDialogCount = 0;
