#include "app/man_page/man_page.h"

#include <sstream>
#include <vector>

namespace {

// roff reads a backslash as an escape and a leading dot or quote as a request; a plain
// hyphen may be set as a typographic one, which breaks copying an option from the page.
std::string escape(const std::string& text, bool hyphens) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-' && hyphens) out += "\\-";
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

struct OptionEntry {
  std::string flags;  // e.g. "--frames N"
  std::string text;   // its description, joined from all of its lines
};

// Option lines start with two spaces and a dash; the flags and the description are
// parted by a run of two or more spaces; deeper-indented lines continue the description.
std::vector<OptionEntry> readOptions(const std::string& usage) {
  std::vector<OptionEntry> entries;
  std::istringstream in(usage);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  -", 0) == 0) {
      const std::string body = line.substr(2);
      const size_t gap = body.find("  ");
      if (gap == std::string::npos) entries.push_back({trim(body), {}});
      else entries.push_back({trim(body.substr(0, gap)), trim(body.substr(gap))});
    } else if (!entries.empty() && line.rfind("   ", 0) == 0) {
      OptionEntry& last = entries.back();
      last.text += (last.text.empty() ? "" : " ") + trim(line);
    }
  }
  return entries;
}

}  // namespace

std::string manPageFromUsage(const std::string& usage, const std::string& version) {
  std::ostringstream out;
  out << ".TH MAHJONG 6 \"\" \"mahjong " << version << "\" \"Games\"\n"
      << ".SH NAME\nmahjong \\- Mahjong solitaire\n"
      << ".SH SYNOPSIS\n.B mahjong\n[\\fIoptions\\fR]\n"
      << ".SH DESCRIPTION\n"
      << "A single-player Mahjong solitaire. Clear layered boards by taking free matching pairs:\n"
      << "a tile is free when nothing lies on it and its left or right side is open. Every board\n"
      << "is dealt solvable. Play with mouse, touch, keyboard or gamepad; F11 toggles fullscreen.\n"
      << ".SH OPTIONS\n";
  for (const OptionEntry& e : readOptions(usage))
    out << ".TP\n.B " << escape(e.flags, true) << "\n" << escape(e.text, false) << "\n";
  out << ".SH FILES\n"
      << ".TP\n.I $XDG_DATA_HOME/mahjong/prefs.json\n"
      << "Settings, progress, best times and wins (\\fI~/.local/share/mahjong\\fR when\n"
      << ".B XDG_DATA_HOME\nis not set).\n"
      << ".SH ENVIRONMENT\n"
      << ".TP\n.B MAHJONG_ASSETS\n"
      << "A data folder to use instead of the installed one (layouts, pictures, sounds).\n"
      << ".TP\n.B MAHJONG_DEBUG\nWhen set, diagnostic lines are written to standard error.\n";
  return out.str();
}
