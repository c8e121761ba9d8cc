// The tile and background choice: selectable buttons for the tile art set,
// the tile style (the template the board builds its tiles from) and the
// background, and the board that keeps one button of each row marked,
// copies the choice into the game settings and saves it. The marks are
// rebuilt from the settings each time the screen opens; a stored button name
// that no button carries leaves that setting alone. Owned by the level
// select (customisation screens).
#pragma once

#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/world.h"
#include "game/ui/generic_button.h"
#include "game/ui/section_controller.h"

class TileSpritesSet;

// The selectable kinds mark themselves and hand the choice to their handler
// at the press.
class CustomisationButton : public SelectableButton {
 public:
  void DoneZoomOut() override;
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class TileSetButton : public CustomisationButton {
 public:
  engine::Weak<TileSpritesSet> tileSpritesSet;
};

class TileStyleButton : public CustomisationButton {
 public:
  engine::Template tileControllerTemplate;
};

// A further row of tile-template buttons that marks itself and changes nothing.
class TileIconSetButton : public CustomisationButton {
 public:
  engine::Template tileControllerTemplate;
};

class BackgroundButton : public CustomisationButton {
 public:
  // The picture of the sprite on the child "Bgr", taken on creation.
  engine::TextureRef backgroundTexture;
  int tilingRepeatX = 15;
  int tilingRepeatY = 15;
  engine::Color tintColor = engine::Color::white();

  void onCreate() override;
};

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class TileSettingsBoardController : public SectionController {
 public:
  // ---- set in the scene ----
  // Shows the chosen background behind the screen (optional).
  engine::Weak<engine::SceneObject> backgroundPreview;

  void onFirstFrame() override;
  void update() override;
  void HandleButtonClick(GenericButton& button) override;

 private:
  void restoreMarks();
  void showBackgroundPreview();
};
