// Must not build: the helpers floor cannot see progression.
#include "game/progression/level_manager.h"
#include "game/util/util.h"
