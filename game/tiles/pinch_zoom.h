// PinchZoom: zoom and pan of the board's tile container. The zoom scales a
// parent object ("ParentObject") that this behaviour puts above the container
// on its first frame, and a one-pointer drag moves the container inside that
// parent, so the board's own fitting keeps working on the container's
// position and scale. A double tap puts the zoom back. Owned by the board
// screen's subsystem.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {
class Camera;
}

class PinchZoom : public engine::Behaviour {
public:
    float scale_factor = 0.07f;  // zoom step; no current operation uses it
    float MAXSCALE = 6;          // upper zoom limit; no current operation uses it
    // A drag pans only while the zoom exceeds this on x or y.
    float MIN_SCALE = 0.6f;
    bool isMousePressed = false;
    // World x and y of the screen's top-right corner; bounds the pan.
    engine::Vec2 ScreenSize;
    // The container's resting world position (the board's fitting replaces it).
    engine::Vec3 originalPos;
    engine::Weak<engine::SceneObject> parentObject;
    engine::Vec2 oldMousePosition;
    // Camera for pointer rays; "Main Camera" when the scene sets none.
    engine::Weak<engine::Camera> targetCamera;
    // Written by the board's fitting; kept for the scene's sake.
    float canvasWidth = 0;
    float canvasHeight = 0;

    // Seconds the tweened zoom takes.
    static constexpr float ZOOM_SECONDS = 0.5f;
    // Drag steps shorter than this (world units) move nothing.
    static constexpr float MIN_DRAG_STEP = 0.1f;

    void onFirstFrame() override;
    void update() override;

    void SetOriginalPos(float pos_x, float pos_y, float pos_z);
    void zoom(float scale);
    void unzoom();
    void unzoomNow();
    void scaleFromPositionWithTween(engine::Vec3 scale, engine::Vec3 fromPos);
    void scaleFromPosition(engine::Vec3 scale, engine::Vec3 fromPos);

    // Pans the zoomed board so that the world point lies within `margin`
    // (a share of the half view) of the view's centre, as far as the pan
    // bounds allow. Nothing happens while not zoomed.
    void keepInView(engine::Vec3 worldPoint, float margin);

    // The zoom parent's scale, (1, 1, 1) before it exists.
    engine::Vec3 currentZoom() const;

    const engine::OperationTable& operations() const override;

private:
    engine::Camera* camera() const;
    // Where the pointer's ray from the camera starts plus its direction: the
    // pointer's world point on the camera's near side.
    engine::Vec2 pointerWorldPoint() const;
};
