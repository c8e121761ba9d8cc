// Must not build: the solver is engine-free and cannot see the engine.
#include "engine/world.h"
#include "game/solver/board_solver.h"
