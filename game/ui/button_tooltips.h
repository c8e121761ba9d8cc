// ButtonTooltips: the hover state and the tooltip of a row or column of
// buttons for the mouse. Each frame the pointer moves, it finds which of its
// object's child buttons lies under the pointer (through the camera those
// buttons are seen through), highlights that one and shows its tip beside
// it; touches and key navigation put it away. Owned by the UI framework.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/behaviour.h"
#include "engine/math.h"

class GenericButton;
namespace engine {
class Camera;
class TextLabel;
}  // namespace engine

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class ButtonTooltips : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  // The tip per button (scene-object name); a button without one still hovers.
  std::unordered_map<std::string, std::string> tips;
  // The tip's object: a "Text" label and a "Backdrop" sprite that is sized to
  // the text. Hidden while no button is hovered.
  engine::Weak<engine::SceneObject> tooltip;
  // The camera the buttons are seen through.
  engine::Weak<engine::Camera> camera;
  // World x of the tip's left edge (beside the column); its y follows the button.
  float tooltipLeftX = 0;
  // Extra room around the text inside the backdrop, world units.
  engine::Vec2 padding{0.3f, 0.16f};

  void onFirstFrame() override;
  void update() override;
  void onDisable() override;

  GenericButton* hoveredButton() const { return hovered_.get(); }
  // The tip on show, or "" when none.
  std::string shownTip() const;

 private:
  GenericButton* buttonUnderPointer() const;
  void setHovered(GenericButton* button);
  engine::Weak<GenericButton> hovered_;
  engine::Vec2 lastPointer_{-1, -1};
};
