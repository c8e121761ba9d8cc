// SavedBoard: writing, reading and checking the board in progress; see
// saved_board.h.
#include "game/board/saved_board.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/log.h"
#include "engine/prefs.h"
#include "game/board/board_choice.h"
#include "game/tiles/layout_document.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// With a memory-only preference store the board is kept in that store, so it
// goes with the store (each test has its own).
constexpr const char* kMemoryKey = "boardInProgress";
bool gResumeRequested = false;

json facesToJson(const std::vector<TileFace>& faces) {
  json out = json::array();
  for (const TileFace& face : faces) out.push_back(json::array({face.name, face.frame}));
  return out;
}

std::vector<TileFace> facesFromJson(const json& j) {
  std::vector<TileFace> faces;
  for (const json& face : j.get_ref<const json::array_t&>())
    faces.push_back({face.at(0).get<std::string>(), face.at(1).get<int>()});
  return faces;
}

json entryToJson(const HistoryEntry& e) {
  if (e.kind == HistoryEntry::Kind::Shuffle)
    return {{"shuffle", {{"before", facesToJson(e.facesBefore)}, {"after", facesToJson(e.facesAfter)}}}};
  return {{"pair", json::array({e.tile1, e.position1, e.tile2, e.position2})}};
}

HistoryEntry entryFromJson(const json& j) {
  HistoryEntry e;
  if (j.contains("shuffle")) {
    e.kind = HistoryEntry::Kind::Shuffle;
    e.facesBefore = facesFromJson(j.at("shuffle").at("before"));
    e.facesAfter = facesFromJson(j.at("shuffle").at("after"));
    return e;
  }
  const json& p = j.at("pair");
  e.kind = HistoryEntry::Kind::Pair;
  e.tile1 = p.at(0).get<int>();
  e.position1 = p.at(1).get<int>();
  e.tile2 = p.at(2).get<int>();
  e.position2 = p.at(3).get<int>();
  return e;
}

json entriesToJson(const std::vector<HistoryEntry>& entries) {
  json out = json::array();
  for (const HistoryEntry& e : entries) out.push_back(entryToJson(e));
  return out;
}

std::vector<HistoryEntry> entriesFromJson(const json& j) {
  std::vector<HistoryEntry> out;
  for (const json& e : j.get_ref<const json::array_t&>()) out.push_back(entryFromJson(e));
  return out;
}

// Replays the history backwards from the saved position to the dealt board
// and forwards again through the redo list, the way undo and redo would:
// every pair must be two distinct tiles of one face standing where the entry
// says. Empty when it holds together, else what does not.
std::string checkConsistency(const SavedBoard& b, int tileCount) {
  if (static_cast<int>(b.faces.size()) != tileCount)
    return "it holds " + std::to_string(b.faces.size()) + " faces for a board of " + std::to_string(tileCount) +
           " tiles";
  std::vector<bool> taken(tileCount, false);
  for (int i : b.takenTiles) {
    if (i < 0 || i >= tileCount || taken[i]) return "its taken tiles are not distinct tiles of the board";
    taken[i] = true;
  }
  std::vector<int> order = b.unmatchedOrder;
  std::set<int> inList(order.begin(), order.end());
  if (inList.size() != order.size() || static_cast<int>(order.size() + b.takenTiles.size()) != tileCount)
    return "its tiles in play and taken tiles do not make up the board";
  for (int i : order)
    if (i < 0 || i >= tileCount || taken[i]) return "its tiles in play and taken tiles do not make up the board";

  // The redo list starts from the saved position: its pairs are tiles still in play.
  for (auto it = b.redoList.rbegin(); it != b.redoList.rend(); ++it) {
    const HistoryEntry& e = *it;
    const bool holds =
        e.kind == HistoryEntry::Kind::Shuffle
            ? static_cast<int>(e.facesBefore.size()) == tileCount && static_cast<int>(e.facesAfter.size()) == tileCount
            : e.tile1 >= 0 && e.tile1 < tileCount && e.tile2 >= 0 && e.tile2 < tileCount && e.tile1 != e.tile2 &&
                  !taken[e.tile1] && !taken[e.tile2];
    if (!holds) return "a move to redo does not match the board";
  }
  std::vector<TileFace> faces = b.faces;
  auto pairHolds = [&](const HistoryEntry& e) {
    return e.tile1 >= 0 && e.tile1 < tileCount && e.tile2 >= 0 && e.tile2 < tileCount && e.tile1 != e.tile2 &&
           faces[e.tile1].name == faces[e.tile2].name && 0 <= e.position1 && e.position1 < e.position2;
  };
  auto shuffleHolds = [&](const HistoryEntry& e) {
    return static_cast<int>(e.facesBefore.size()) == tileCount && static_cast<int>(e.facesAfter.size()) == tileCount;
  };
  // Backwards through the undo list: each pair goes back into the list.
  for (auto it = b.undoList.rbegin(); it != b.undoList.rend(); ++it) {
    const HistoryEntry& e = *it;
    if (e.kind == HistoryEntry::Kind::Shuffle) {
      if (!shuffleHolds(e) || e.facesAfter != faces) return "a shuffle in its history does not match its faces";
      faces = e.facesBefore;
      continue;
    }
    if (!pairHolds(e) || !taken[e.tile1] || !taken[e.tile2] || e.position2 > static_cast<int>(order.size()) + 1)
      return "a pair in its history does not match the board";
    taken[e.tile1] = taken[e.tile2] = false;
    order.insert(order.begin() + e.position1, e.tile1);
    order.insert(order.begin() + e.position2, e.tile2);
  }
  if (std::count(taken.begin(), taken.end(), true) != 0) return "some taken tiles have no move in its history";
  return {};
}

void setAside(const fs::path& file, const std::string& reason) {
  std::string error;
  if (std::optional<fs::path> target = engine::setFileAside(file, error)) {
    engine::log::error("saved board: " + file.string() + " " + reason + "; kept as " + target->string() +
                       ", starting without it");
  } else {
    engine::log::error("saved board: " + file.string() + " " + reason + " and could not be moved aside (" + error +
                       "); starting without it");
  }
}

std::optional<std::string> readKept(const fs::path& file) {
  if (file.empty()) {
    if (!engine::prefs().hasKey(kMemoryKey)) return std::nullopt;
    return engine::prefs().getString(kMemoryKey);
  }
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) return std::string();  // unreadable: checked (and set aside) as damaged
  return text.str();
}

}  // namespace

std::string savedBoardToJson(const SavedBoard& b) {
  json j;
  j["format"] = SavedBoard::FORMAT_VERSION;
  j["scene"] = b.sceneName;
  j["level"] = b.level;
  j["layout"] = b.layoutDocument;
  j["deal"] = b.dealNumber;
  j["faces"] = facesToJson(b.faces);
  j["taken"] = b.takenTiles;
  j["unmatched"] = b.unmatchedOrder;
  j["undo"] = entriesToJson(b.undoList);
  j["redo"] = entriesToJson(b.redoList);
  j["gameTimeMs"] = b.gameLengthMiliseconds;
  j["undos"] = b.numberOfUndos;
  j["hintsLeft"] = b.hintsLeft;
  j["shufflesLeft"] = b.shufflesLeft;
  j["showMovable"] = b.showMovableTiles;
  return j.dump();
}

std::optional<SavedBoard> savedBoardFromJson(const std::string& text, std::string& error) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "is not valid JSON";
    return std::nullopt;
  }
  if (!j.contains("format") || !j["format"].is_number_integer() ||
      j["format"].get<int>() != SavedBoard::FORMAT_VERSION) {
    error = "is in another format than this game's (" + std::to_string(SavedBoard::FORMAT_VERSION) + ")";
    return std::nullopt;
  }
  SavedBoard b;
  try {
    b.sceneName = j.at("scene").get<std::string>();
    b.level = j.at("level").get<int>();
    b.layoutDocument = j.at("layout").get<std::string>();
    b.dealNumber = j.at("deal").get<std::uint32_t>();
    b.faces = facesFromJson(j.at("faces"));
    b.takenTiles = j.at("taken").get<std::vector<int>>();
    b.unmatchedOrder = j.at("unmatched").get<std::vector<int>>();
    b.undoList = entriesFromJson(j.at("undo"));
    b.redoList = entriesFromJson(j.at("redo"));
    b.gameLengthMiliseconds = j.at("gameTimeMs").get<int>();
    b.numberOfUndos = j.at("undos").get<int>();
    b.hintsLeft = j.at("hintsLeft").get<int>();
    b.shufflesLeft = j.at("shufflesLeft").get<int>();
    b.showMovableTiles = j.at("showMovable").get<bool>();
  } catch (const json::exception& e) {
    error = std::string("is damaged (") + e.what() + ")";
    return std::nullopt;
  }
  if (b.sceneName != "GameScene") {
    error = "names a scene (\"" + b.sceneName + "\") that plays no board";
    return std::nullopt;
  }
  if (b.gameLengthMiliseconds < 0 || b.numberOfUndos < 0) {
    error = "is damaged (a negative clock or count)";
    return std::nullopt;
  }
  const LayoutDocument layout = readLayout(b.layoutDocument);
  if (!layout.ok()) {
    error = "holds a layout that cannot be read (" + layout.error + ")";
    return std::nullopt;
  }
  if (std::string problem = checkConsistency(b, layout.tileCount()); !problem.empty()) {
    error = "is damaged (" + problem + ")";
    return std::nullopt;
  }
  return b;
}

namespace saved_board {

fs::path filePath() {
  const engine::Preferences& store = engine::prefs();
  if (store.isMemoryOnly()) return {};
  return store.folder() / SavedBoard::FILE_NAME;
}

bool write(const SavedBoard& board) {
  const fs::path file = filePath();
  std::string text = savedBoardToJson(board);
  if (file.empty()) {
    engine::prefs().setString(kMemoryKey, std::move(text));
    return true;
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (std::string error = engine::writeFileAtomically(file, text); !error.empty()) {
    engine::log::error("saved board: writing " + file.string() + " failed: " + error);
    return false;
  }
  return true;
}

std::optional<SavedBoard> load() {
  const fs::path file = filePath();
  std::optional<std::string> text = readKept(file);
  if (!text) return std::nullopt;
  std::string error;
  std::optional<SavedBoard> board = savedBoardFromJson(*text, error);
  if (board && board->level >= 1) {
    // A shipped level whose layout changed (or went) is not the board that was saved.
    std::string levelError;
    if (shippedLevelLayout(board->level, levelError) != board->layoutDocument) {
      error = "is for a layout of level " + std::to_string(board->level) + " that is no longer shipped";
      board.reset();
    }
  }
  if (board) return board;
  if (file.empty()) {
    engine::log::error("saved board " + error + "; starting without it");
    engine::prefs().deleteKey(kMemoryKey);
  } else {
    setAside(file, error);
  }
  return std::nullopt;
}

bool exists() { return load().has_value(); }

void drop() {
  gResumeRequested = false;
  const fs::path file = filePath();
  if (file.empty()) {
    engine::prefs().deleteKey(kMemoryKey);
    return;
  }
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) engine::log::error("saved board: cannot remove " + file.string() + ": " + ec.message());
}

void requestResume() { gResumeRequested = true; }
bool resumeRequested() { return gResumeRequested; }
void clearResumeRequest() { gResumeRequested = false; }

}  // namespace saved_board
