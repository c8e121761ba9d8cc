// Must not build: the engine's include path shows nothing of the game.
#include "engine/world.h"
#include "game/ui/generic_button.h"
