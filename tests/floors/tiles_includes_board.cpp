// Must not build: the tiles floor lies below the board and cannot see it.
#include "game/board/board_screen_controller.h"
#include "game/tiles/tile_controller.h"
