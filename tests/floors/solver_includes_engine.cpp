// Must not build: the solver is engine-free and cannot see the engine.
#include "game/solver/board_solver.h"
#include "engine/world.h"
