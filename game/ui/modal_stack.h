// ModalStack: the one stack of panels that block what lies behind them. Every
// dialog, board and confirmation that blocks enters it when it shows and
// leaves it when it hides; the top is drawn above everything else and alone
// receives pointer, key and gamepad input. Whatever reads input asks
// IsBlocked for its own object; the engine asks the same question before it
// delivers a pointer event, and draws the stack's panels last, bottom first.
// A panel that hides without saying so (switched off, destroyed, or a
// section that is no longer visible) drops out by itself. Owned by the UI
// framework.
#pragma once

#include <vector>

#include "engine/object.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class SectionController;

class ModalStack {
 public:
  // Puts `panel` on top (from wherever it stood). A section, when given, is
  // asked each time whether it still shows.
  static void Enter(engine::SceneObject& panel, const SectionController* section = nullptr);
  static void Leave(const engine::SceneObject& panel);
  // Forgets every panel (a fresh start in tests).
  static void Clear();

  // The panels that show, bottom first.
  static std::vector<engine::SceneObject*> Panels();
  static engine::SceneObject* Top();
  static int Count() { return static_cast<int>(Panels().size()); }
  static bool Contains(const engine::SceneObject& panel);
  // Is input blocked for this object? True while a panel shows that is
  // neither the object nor one of its ancestors, and for everything in the
  // frame the stack changed (what opened or closed a panel acts only once).
  static bool IsBlocked(const engine::SceneObject& object);

  // Hands the pointer filter and the drawing order to the world (Enter does
  // it for the world of the panel).
  static void Install(engine::World& world);
};
