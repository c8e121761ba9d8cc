// The choice of the board the game scene builds: a level of the shipped list
// or any layout document. The choice is kept on objects that survive scene
// loads (the game settings and a "ChosenBoards" holder), so it is made before
// "GameScene" loads. Owned by the board subsystem.
#pragma once

#include <string>

namespace engine {
class World;
}

// The shipped levels' layout documents, assets/layouts/levels.txt in order.
// Empty with `error` set when the list cannot be read.
std::string shippedLevelLayout(int level, std::string& error);
// The layout file of shipped level N as the list names it; empty when there is none.
std::string shippedLevelFile(int level);
// The measured difficulty of shipped level N (1 to 5), 0 when it has none.
int shippedLevelRating(int level);

// Makes the game settings (if there are none yet, with the default tile style
// and art set) and points their board at `layoutDocument` as level `level`
// (0 for a layout that is none of the shipped levels), with its measured
// difficulty (0: none).
void chooseGameSceneBoard(engine::World& world, const std::string& layoutDocument, int level, int difficultyRating = 0);

// The same for a level of the shipped list; false with `error` when the level
// does not exist or its file cannot be read.
bool chooseGameSceneLevel(engine::World& world, int level, std::string& error);

// The same for a layout document in a file, played as level 0. False, with
// the file name and the reader's message in `error` and nothing chosen, when
// the file cannot be opened, the layout cannot be read or its tile count is odd.
bool chooseGameSceneLayoutFile(engine::World& world, const std::string& path, std::string& error);
