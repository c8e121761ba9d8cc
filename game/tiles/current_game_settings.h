// CurrentGameSettings: the player's choices carried from the menus into the
// game scene (tile style, tile art set, background, board). One object lives
// across scene loads; every scene may carry its own, and a later copy
// destroys itself so the first one's choices stay. The names of the three
// chosen customisation buttons are kept in the preference store. Owned by
// the tiles subsystem.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/render/texture.h"
#include "engine/world.h"

namespace engine {
class MeshRenderer;
class ParticleEffect;
}  // namespace engine
class BoardData;
class TileSpritesSet;

// Ownership: the scene objects it refers to are the scene's; it holds them by weak handles.
class CurrentGameSettings : public engine::Behaviour {
 public:
  // Preference keys and the names used on a first start.
  static constexpr const char* BACKGROUND_BUTTON_KEY = "backgroundTextureButtonName";
  static constexpr const char* TILE_STYLE_BUTTON_KEY = "tileControllerTemplateButtonName";
  static constexpr const char* TILE_SET_BUTTON_KEY = "tileSpriteSetButtonName";
  static constexpr const char* DEFAULT_BACKGROUND_BUTTON = "BackgroundButton1";
  static constexpr const char* DEFAULT_TILE_STYLE_BUTTON = "TileStyleButton1";
  static constexpr const char* DEFAULT_TILE_SET_BUTTON = "TileSetButton1";

  static CurrentGameSettings* GetInstance() { return instance.get(); }

  void onCreate() override;
  void onDestroy() override;

  // Reads the three button names, with the first-start defaults.
  void Load();
  // Writes the three button names and saves the store, so a choice survives
  // a crash as well as a quit.
  void Save();

  bool isDuplicate() const { return mIsDuplicate; }

  // Paints the chosen background on a mesh: texture, tint and tiling. The
  // board's background plane and the card-set screen's preview both use it.
  void ApplyBackground(engine::MeshRenderer& renderer) const;

  engine::Template tileHighlighterTemplate;  // nothing in the game reads it
  engine::Template tileControllerTemplate;   // the tile template of the chosen style
  // The chosen board; BoardData objects the settings point at must outlive
  // scene loads (kept under a persistent object), or the handle reads empty.
  engine::Weak<BoardData> boardData;
  engine::Weak<TileSpritesSet> tileSpritesSet;
  engine::TextureRef backgroundTexture;
  int backgroundTilingRepeatX = 15;
  int backgroundTilingRepeatY = 15;
  engine::Color backgroundTintColor = engine::Color::white();
  std::string tileControllerTemplateButtonName;
  std::string backgroundTextureButtonName;
  std::string tileSpriteSetButtonName;
  engine::Weak<engine::ParticleEffect> winParticleSystem;  // may be missing

  // The one live settings object (empty before the first is created).
  static engine::Weak<CurrentGameSettings> instance;

 private:
  bool mIsDuplicate = false;
};
