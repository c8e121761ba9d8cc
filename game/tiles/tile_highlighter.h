// TileHighlighter: marks the highlight objects the board moves onto tiles.
// It carries no state and no operations; the board finds markers by it.
#pragma once

#include "engine/behaviour.h"

class TileHighlighter : public engine::Behaviour {};
