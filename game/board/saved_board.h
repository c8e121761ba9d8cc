// SavedBoard: the board in progress as it is kept between runs, so a player
// who leaves a board (or whose game is closed) can take it up again exactly
// as it was: the layout, the deal number, every tile's face, the taken
// tiles, the move history, the clock with its charges, and the aids left.
//
// One file, "board-in-progress.json" in the preference store's data folder,
// replaced atomically after every move; with a store that lives only in
// memory (tests) the file lives in memory too. A file that is damaged, from
// another format or for a layout that is no longer shipped is set aside
// (never deleted) with one line on stderr, and the game goes on without it.
// Written and read by the board screen, looked for by the title screen's
// continue prompt and the game scene's wiring. Owned by the board.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/board/move_history.h"

struct SavedBoard {
  static constexpr int FORMAT_VERSION = 1;
  static constexpr const char* FILE_NAME = "board-in-progress.json";

  // The scene that plays it, and its level (0 for a layout of one's own).
  std::string sceneName = "GameScene";
  int level = 0;
  std::string layoutDocument;
  std::uint32_t dealNumber = 0;
  // By the board's creation order (layer, row, column): every tile's face,
  // and the indexes of the tiles already taken.
  std::vector<TileFace> faces;
  std::vector<int> takenTiles;
  // The tiles still on the board, in the order of the unmatched list.
  std::vector<int> unmatchedOrder;
  std::vector<HistoryEntry> undoList, redoList;
  int gameLengthMiliseconds = 0;
  int numberOfUndos = 0;
  int hintsLeft = -1;     // -1: the board's own allowance
  int shufflesLeft = -1;  // -1: the board's own allowance
  bool showMovableTiles = false;
};

std::string savedBoardToJson(const SavedBoard& board);
// Reads and checks a saved board on its own: the format, the layout, and that
// faces, taken tiles, list and history agree with each other. Nothing, with
// the reason in `error`, when they do not.
std::optional<SavedBoard> savedBoardFromJson(const std::string& text, std::string& error);

namespace saved_board {

// Where the board is kept; empty when the preference store is memory-only.
std::filesystem::path filePath();
// Replaces the kept board. False (and an error in the log) when it could not
// be written; the previous one then stays.
bool write(const SavedBoard& board);
// The kept board when there is one worth resuming. A damaged or foreign one
// is set aside with one line on stderr and reads as none.
std::optional<SavedBoard> load();
// Whether a kept board can be resumed (load() without keeping the result).
bool exists();
// Forgets the kept board (a win, another board started, the player said no).
void drop();

// The title screen's "continue" answer, for the game scene that loads next.
void requestResume();
bool resumeRequested();
void clearResumeRequest();

}  // namespace saved_board
