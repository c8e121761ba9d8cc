// The UI framework's links to the utilities.
#include "game/ui/ui_hooks.h"

namespace ui_hooks {

namespace {
bool touchDetected = false;
}

bool isTouchDetected() { return touchDetected; }
void setTouchDetected(bool detected) { touchDetected = detected; }
void fitToDesignAspect(engine::Camera*) {}

}  // namespace ui_hooks
