// Scene-free play on a PlainBoard for the tools around the solver (--solve,
// --rate-layout, the solver benchmark and tests): a seeded first deal with
// the real deal code, the list of pairs a player could take now, and a random
// legal player. Taking a pair does what play does to the rules: both tiles
// are flagged matched, leave the slot grid and leave the unmatched list.
#pragma once

#include <cstdint>
#include <vector>

#include "game/board/board_dealer.h"
#include "game/board/board_grid.h"

// A first deal of the board as the checker does it (classic names, generator
// seeded with `seed`); true when it completed. The unmatched list holds the dealt tiles.
bool dealPlainBoard(PlainBoard& board, std::uint32_t seed);

// Every pair of matching free tiles in unmatched-list order (i before j).
std::vector<TilesPair> takeablePairs(const BoardGrid& grid);

void takePairFromBoard(BoardGrid& grid, const TilesPair& pair);

// Takes up to `moves` pairs, each drawn uniformly from takeablePairs; stops
// early when none is left. Returns the pairs taken.
int playRandomMoves(BoardGrid& grid, int moves, const BoardRandomRange& random);
