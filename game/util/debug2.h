// Debug2: the game's logging front, switchable off as a whole. Plain lines
// go to the engine's debug log with a "MYLOG:" mark; warnings and errors to
// the engine's warning and error logs.
#pragma once

#include <string_view>

#include "engine/math.h"

namespace engine {
class SceneObject;
}

class Debug2 {
 public:
  static inline bool isDebugBuild = true;

  static void Log(std::string_view message);
  static void Log(std::string_view message, const engine::SceneObject* context);
  static void LogError(std::string_view message);
  static void LogError(std::string_view message, const engine::SceneObject* context);
  static void LogWarning(std::string_view message);
  static void LogWarning(std::string_view message, const engine::SceneObject* context);

  // The engine has no debug-line overlay yet, so these draw nothing; they
  // stay so callers need no changes when one arrives.
  static void DrawLine(engine::Vec3 start, engine::Vec3 end);
  static void DrawLine(engine::Vec3 start, engine::Vec3 end, engine::Color color, float duration, bool depthTest);
  static void DrawRay(engine::Vec3 start, engine::Vec3 dir, engine::Color color, float duration, bool depthTest);
};
