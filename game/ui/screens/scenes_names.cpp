// Scenes has only inline constants; this file keeps the header in the build.
#include "game/ui/screens/scenes_names.h"
