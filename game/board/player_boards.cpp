// The boards folder, its listing and the import; see player_boards.h.
#include "game/board/player_boards.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <system_error>

#include "engine/prefs.h"
#include "game/board/layout_checker.h"
#include "game/progression/level_manager.h"
#include "game/util/file_text.h"

namespace fs = std::filesystem;

namespace {

// Deals an import makes of each board: enough to catch a board that cannot be
// dealt, few enough that a folder of boards imports in a moment.
constexpr int IMPORT_DEALS = 20;

std::optional<std::string> readBoardFile(const fs::path& file, std::string& problem) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    problem = "cannot open the file";
    return std::nullopt;
  }
  std::optional<std::string> bytes = readFileUpTo(file, MAX_LAYOUT_BYTES);
  if (!bytes) {
    problem = "cannot open the file";
    return std::nullopt;
  }
  if (bytes->size() > MAX_LAYOUT_BYTES) {
    problem = "the file is longer than " + std::to_string(MAX_LAYOUT_BYTES) + " bytes";
    return std::nullopt;
  }
  return bytes;
}

int recordLevelOf(std::string_view bytes, int index, int count) {
  std::string identity(bytes);
  if (count > 1) identity += "\n#board " + std::to_string(index + 1);
  return LevelManager::GetLayoutLevelNumber(identity);
}

PlayerBoard unreadable(const fs::path& file, std::string problem) {
  PlayerBoard board;
  board.name = file.stem().string();
  board.file = file;
  board.problem = std::move(problem);
  return board;
}

}  // namespace

fs::path boardsFolderOf(const fs::path& dataFolder) { return dataFolder / "boards"; }

fs::path playerBoardsFolder() {
  if (engine::prefs().isMemoryOnly()) return {};
  return boardsFolderOf(engine::prefs().folder());
}

std::vector<PlayerBoard> boardsOfFile(std::string_view bytes, const fs::path& file) {
  const LayoutFile read = readLayoutFile(bytes, file.stem().string());
  if (!read.ok()) return {unreadable(file, read.error)};
  std::vector<PlayerBoard> boards;
  const int count = static_cast<int>(read.boards.size());
  for (int i = 0; i < count; ++i) {
    const LayoutBoard& from = read.boards[i];
    PlayerBoard board;
    board.name = from.name;
    board.file = file;
    board.format = read.format;
    board.recordLevel = recordLevelOf(bytes, i, count);
    board.tileCount = from.layout.tileCount();
    board.problem = from.layout.error;
    board.notes = from.notes;
    board.layout = from.layout;
    // Our own documents are played as written; the peers' formats as the
    // same board in ours.
    if (board.playable())
      board.document =
          read.format == LayoutFormat::Ours ? std::string(bytes) : writeLayoutDocument(from.layout, from.name);
    boards.push_back(std::move(board));
  }
  return boards;
}

std::vector<PlayerBoard> listPlayerBoards(const fs::path& folder) {
  std::vector<PlayerBoard> boards;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return boards;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::set<int> seen;  // the files' record levels: equal bytes, equal levels
  for (const fs::path& file : files) {
    // Editors' and downloads' leftovers are no boards.
    const std::string name = file.filename().string();
    if (name.empty() || name.front() == '.' || name.back() == '~') continue;
    std::string problem;
    std::optional<std::string> bytes = readBoardFile(file, problem);
    if (!bytes) {
      boards.push_back(unreadable(file, problem));
      continue;
    }
    if (!seen.insert(recordLevelOf(*bytes, 0, 1)).second) continue;
    for (PlayerBoard& board : boardsOfFile(*bytes, file)) boards.push_back(std::move(board));
  }
  return boards;
}

fs::path freeBoardFileName(const fs::path& folder, const std::string& fileName) {
  fs::path candidate = folder / fileName;
  std::error_code ec;
  const fs::path plain(fileName);
  for (int n = 2; fs::exists(candidate, ec); ++n) {
    candidate = folder / (plain.stem().string() + " (" + std::to_string(n) + ")" + plain.extension().string());
  }
  return candidate;
}

bool writeBoardFile(const fs::path& target, std::string_view bytes) {
  const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".part");
  std::error_code ec;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, target, ec);
  if (!ec) return true;
  fs::remove(temporary, ec);
  return false;
}

int importBoardFiles(const std::vector<std::string>& files, const fs::path& folder, std::ostream& out) {
  if (files.empty()) {
    out << "usage: --import FILE...\n";
    return 1;
  }
  std::error_code ec;
  if (folder.empty() || (fs::create_directories(folder, ec), !fs::is_directory(folder, ec))) {
    out << "ERROR cannot make the boards folder " << folder.string() << "\n";
    return 2;
  }
  int status = 0;
  for (const std::string& name : files) {
    const fs::path file(name);
    std::string problem;
    std::optional<std::string> bytes = readBoardFile(file, problem);
    if (!bytes) {
      out << name << ": NOT imported: " << problem << "\n";
      status = 1;
      continue;
    }
    std::vector<PlayerBoard> boards = boardsOfFile(*bytes, file);
    int passed = 0;
    std::string firstRefusal;
    for (PlayerBoard& board : boards) {
      if (board.playable()) {
        const LayoutCheckReport report = checkLayout(readLayout(board.document), IMPORT_DEALS, 1);
        if (!report.ok()) {
          board.problem = report.error.empty() ? std::to_string(report.giveUps) + " of " +
                                                     std::to_string(report.deals) + " deals gave up"
                                               : report.error;
        }
      }
      if (board.playable()) {
        ++passed;
      } else if (firstRefusal.empty()) {
        firstRefusal = boards.size() > 1 ? "\"" + board.name + "\": " + board.problem : board.problem;
      }
    }
    if (passed == 0) {
      out << name << ": NOT imported: " << firstRefusal << "\n";
      status = 1;
      continue;
    }
    // The same bytes already in the folder are the same board with the same records.
    const int key = recordLevelOf(*bytes, 0, 1);
    fs::path existing;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && existing.empty(); it.increment(ec)) {
      std::string ignored;
      if (auto other = readBoardFile(it->path(), ignored); other && recordLevelOf(*other, 0, 1) == key)
        existing = it->path();
    }
    std::string what = boards.size() == 1
                           ? "\"" + boards.front().name + "\", " + std::to_string(boards.front().tileCount) + " tiles"
                           : std::to_string(boards.size()) + " boards";
    if (passed < static_cast<int>(boards.size())) {
      what += ", " + std::to_string(boards.size() - passed) + " of them cannot be played (" + firstRefusal + ")";
    }
    if (!existing.empty()) {
      out << name << ": already in your boards as " << existing.filename().string() << " (" << what << ")\n";
      continue;
    }
    const fs::path target = freeBoardFileName(folder, file.filename().string());
    if (!writeBoardFile(target, *bytes)) {
      out << name << ": NOT imported: cannot write " << target.string() << "\n";
      status = 1;
      continue;
    }
    out << name << ": imported as " << target.filename().string() << " (" << what << ")\n";
  }
  return status;
}
