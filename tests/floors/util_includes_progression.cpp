// Must not build: the helpers floor cannot see progression.
#include "game/util/util.h"
#include "game/progression/level_manager.h"
