// The settings object's single-instance rule and its stored button names.
#include "game/tiles/current_game_settings.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render/mesh.h"

// Holds one settings object for the whole run and moves its three button names to and from the
// preference store. The first object created registers itself in instance, loads the names and is
// kept across scene loads; a later one marks itself a duplicate and asks to be destroyed before
// doing any of that.
engine::Weak<CurrentGameSettings> CurrentGameSettings::instance;

void CurrentGameSettings::onCreate() {
  // A registered object that is already due for destruction does not count, so a new one can take
  // its place.
  if (CurrentGameSettings* live = instance.get(); live && live != this && !live->object().destroyRequested()) {
    engine::log::debug("Destroying CurrentGameSettings");
    mIsDuplicate = true;
    object().destroy();
    return;
  }
  instance = this;
  Load();
  world().keepAcrossLoads(&object());
}

void CurrentGameSettings::onDestroy() {
  // A duplicate being destroyed must not clear the registration of the object that stays.
  if (instance.get() == this) instance.reset();
}

void CurrentGameSettings::Load() {
  auto& store = engine::prefs();
  backgroundTextureButtonName = store.getString(BACKGROUND_BUTTON_KEY, DEFAULT_BACKGROUND_BUTTON);
  tileControllerTemplateButtonName = store.getString(TILE_STYLE_BUTTON_KEY, DEFAULT_TILE_STYLE_BUTTON);
  tileSpriteSetButtonName = store.getString(TILE_SET_BUTTON_KEY, DEFAULT_TILE_SET_BUTTON);
}

void CurrentGameSettings::Save() {
  auto& store = engine::prefs();
  store.setString(BACKGROUND_BUTTON_KEY, backgroundTextureButtonName);
  store.setString(TILE_STYLE_BUTTON_KEY, tileControllerTemplateButtonName);
  store.setString(TILE_SET_BUTTON_KEY, tileSpriteSetButtonName);
  if (!store.save()) engine::log::warning("the tile and background choices could not be saved");
}

void CurrentGameSettings::ApplyBackground(engine::MeshRenderer& renderer) const {
  engine::Material& material = renderer.material();
  material.mainTexture = backgroundTexture;
  material.color = backgroundTintColor;
  material.tiling = {static_cast<float>(backgroundTilingRepeatX), static_cast<float>(backgroundTilingRepeatY)};
}
