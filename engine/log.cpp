#include "engine/log.h"

#include <atomic>
#include <cstdio>

namespace engine::log {
namespace {
std::atomic<bool> gDebug{false};
void write(const char* level, std::string_view message) {
  std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(message.size()), message.data());
}
}  // namespace

void setDebugEnabled(bool on) { gDebug = on; }
bool debugEnabled() { return gDebug; }
void debug(std::string_view message) {
  if (gDebug) write("debug", message);
}
void warning(std::string_view message) { write("warning", message); }
void error(std::string_view message) { write("error", message); }

}  // namespace engine::log
