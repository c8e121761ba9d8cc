// The utilities' shared input-mode flag and the design-aspect camera fit, as
// the UI framework reaches them. Owned by the UI framework.
#pragma once

namespace engine {
class Camera;
}

namespace ui_hooks {

// The player's last input came from a pointer rather than keys or a stick.
bool isTouchDetected();
void setTouchDetected(bool detected);
// Fits the camera (the main camera when null) to the 14 : 10 design aspect.
void fitToDesignAspect(engine::Camera* camera = nullptr);

}  // namespace ui_hooks
