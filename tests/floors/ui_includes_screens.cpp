// Must not build: the widget framework cannot see the screens built on it.
#include "game/ui/generic_button.h"
#include "game/ui/screens/ui_events.h"
