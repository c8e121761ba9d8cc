// The scenery that the menu scenes (start-up, loading, title) share: a
// full-window backdrop camera behind the interface camera, so a window wider
// or narrower than the 14 : 10 design shows silk rather than black bars, the
// silk itself with a soft vignette, and the interface camera "GUICamera".
// Owned by the title screen.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/world.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace menu_scenery {

// The drawing layer only the backdrop camera draws.
inline constexpr int BACKDROP_LAYER = 30;

// "BackdropCamera" and the backdrop on its layer; then "GUICamera", tagged
// "MainCamera", which draws everything else over it. Returns the interface camera.
engine::Camera* makeCamerasAndBackdrop(engine::World& world, const std::string& backgroundPicture = "silk_blue.png");

// A picture of assets/ui as a sprite object (drawn at half its pixel size
// unless told otherwise).
engine::SpriteRenderer* makePicture(engine::World& world, const std::string& name, const std::string& fileName,
                                    engine::Vec3 position, engine::SceneObject* parent = nullptr, int sortingOrder = 5,
                                    float pixelsPerUnit = 200);

}  // namespace menu_scenery
