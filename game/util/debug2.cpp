// Debug2: forwards to the engine's log unless switched off.
#include "game/util/debug2.h"

#include <string>

#include "engine/log.h"

// Each log method checks the shared isDebugBuild on every call, so clearing it silences errors and
// warnings along with plain lines, and setting it again takes effect at the next call. Only the
// Log without a context adds the "MYLOG:" mark. The context object is ignored, and the Draw
// methods do nothing whatever the flag says.
void Debug2::Log(std::string_view message) {
  if (!isDebugBuild) return;
  engine::log::debug("MYLOG:" + std::string(message));
}

void Debug2::Log(std::string_view message, const engine::SceneObject* /*context*/) {
  if (!isDebugBuild) return;
  engine::log::debug(message);
}

void Debug2::LogError(std::string_view message) {
  if (isDebugBuild) engine::log::error(message);
}

void Debug2::LogError(std::string_view message, const engine::SceneObject* /*context*/) {
  if (isDebugBuild) engine::log::error(message);
}

void Debug2::LogWarning(std::string_view message) {
  if (isDebugBuild) engine::log::warning(message);
}

void Debug2::LogWarning(std::string_view message, const engine::SceneObject* /*context*/) {
  if (isDebugBuild) engine::log::warning(message);
}

void Debug2::DrawLine(engine::Vec3, engine::Vec3) {}
void Debug2::DrawLine(engine::Vec3, engine::Vec3, engine::Color, float, bool) {}
void Debug2::DrawRay(engine::Vec3, engine::Vec3, engine::Color, float, bool) {}
