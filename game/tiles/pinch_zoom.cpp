// Zoom and pan of the tile container; see pinch_zoom.h.
#include "game/tiles/pinch_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"

void PinchZoom::onFirstFrame() {
    engine::SceneObject& container = object();
    const engine::Vec3 at = container.position();
    engine::SceneObject* parent = world().createObject("ParentObject", container.parent());
    // Keeping the container where it is while it moves under the new parent.
    parent->setPosition({-at.x, -at.y, at.z});
    container.setParent(parent, true);
    parentObject = parent->handle();

    // The pan bounds come from the main camera even when the scene gives
    // the pointer rays another one.
    engine::Camera* mainCamera = nullptr;
    if (engine::SceneObject* cam = world().find("Main Camera")) mainCamera = cam->getComponent<engine::Camera>();
    if (mainCamera) {
        const engine::Screen& screen = world().screen();
        const engine::Vec3 corner =
            mainCamera->screenToWorldPoint({static_cast<float>(screen.width()), static_cast<float>(screen.height()), 0});
        ScreenSize = {corner.x, corner.y};
    }
    if (!targetCamera) targetCamera = mainCamera;
    if (!camera()) engine::log::warning("PinchZoom: no camera; panning stays off");
    originalPos = container.position();
    oldMousePosition = {originalPos.x, originalPos.y};
    isMousePressed = false;
}

engine::Camera* PinchZoom::camera() const { return targetCamera.get(); }

engine::Vec2 PinchZoom::pointerWorldPoint() const {
    engine::Camera* cam = camera();
    if (!cam) return {};
    const engine::Vec3 mouse = world().input().mousePosition();
    const engine::Ray ray = cam->screenPointToRay({mouse.x, mouse.y});
    const engine::Vec3 p = ray.origin + ray.direction;
    return {p.x, p.y};
}

engine::Vec3 PinchZoom::currentZoom() const {
    engine::SceneObject* parent = parentObject.get();
    return parent ? parent->localScale() : engine::Vec3::one();
}

void PinchZoom::update() {
    const engine::Input& in = world().input();
    if (in.getMouseButtonDown(0)) {
        oldMousePosition = pointerWorldPoint();
        isMousePressed = true;
    } else if (in.getMouseButtonUp(0)) {
        isMousePressed = false;
    }

    engine::SceneObject* parent = parentObject.get();
    const engine::Vec3 zoomScale = currentZoom();
    if (isMousePressed && parent && (zoomScale.x > MIN_SCALE || zoomScale.y > MIN_SCALE)) {
        if (zoomScale.x == 1.0f) return;  // not zoomed: the board stays put
        const engine::Vec2 p = pointerWorldPoint();
        const engine::Vec2 delta = p - oldMousePosition;
        oldMousePosition = p;
        if (delta.length() < MIN_DRAG_STEP) return;
        engine::SceneObject& container = object();
        engine::Vec3 next = container.position() + engine::Vec3(delta.x, delta.y, 0) * zoomScale.x;
        const float limitX = std::fabs(ScreenSize.x * (zoomScale.x - 1));
        const float limitY = std::fabs(ScreenSize.y * (zoomScale.y - 1));
        next.x = std::clamp(next.x, -limitX, limitX);
        next.y = std::clamp(next.y, -limitY, limitY);
        container.setPosition(next);
        return;
    }
    if (in.touchCount() == 1) {
        const engine::Touch& touch = in.getTouch(0);
        if (touch.phase == engine::TouchPhase::Began && touch.tapCount == 2) unzoom();
    }
}

void PinchZoom::keepInView(engine::Vec3 worldPoint, float margin) {
    const engine::Vec3 zoomScale = currentZoom();
    if (zoomScale.x == 1.0f || !parentObject) return;
    const float halfX = std::fabs(ScreenSize.x) * margin;
    const float halfY = std::fabs(ScreenSize.y) * margin;
    engine::Vec3 shift{};
    if (worldPoint.x > halfX) shift.x = halfX - worldPoint.x;
    if (worldPoint.x < -halfX) shift.x = -halfX - worldPoint.x;
    if (worldPoint.y > halfY) shift.y = halfY - worldPoint.y;
    if (worldPoint.y < -halfY) shift.y = -halfY - worldPoint.y;
    if (shift.x == 0 && shift.y == 0) return;
    engine::SceneObject& container = object();
    engine::Vec3 next = container.position() + shift;
    const float limitX = std::fabs(ScreenSize.x * (zoomScale.x - 1));
    const float limitY = std::fabs(ScreenSize.y * (zoomScale.y - 1));
    next.x = std::clamp(next.x, -limitX, limitX);
    next.y = std::clamp(next.y, -limitY, limitY);
    container.setPosition(next);
}

void PinchZoom::SetOriginalPos(float pos_x, float pos_y, float pos_z) {
    originalPos = {pos_x, pos_y, pos_z};
    oldMousePosition = {pos_x, pos_y};
}

void PinchZoom::zoom(float scale) { scaleFromPositionWithTween({scale, scale, 1}, originalPos); }

void PinchZoom::unzoom() { scaleFromPositionWithTween({1, 1, 1}, originalPos); }

void PinchZoom::unzoomNow() { scaleFromPosition({1, 1, 1}, originalPos); }

void PinchZoom::scaleFromPositionWithTween(engine::Vec3 scale, engine::Vec3 /*fromPos*/) {
    engine::SceneObject* parent = parentObject.get();
    if (!parent) return;
    engine::SceneObject& container = object();
    engine::tween::stopAll(container);
    engine::tween::stopAll(*parent);
    // Interface animation: it runs on real time, so it also finishes while paused.
    engine::tween::scaleTo(*parent, {scale.x, scale.y, 1},
                           {.duration = ZOOM_SECONDS, .ease = engine::Ease::Linear, .ignoreTimeScale = true});
    engine::tween::moveTo(container, originalPos, {.duration = ZOOM_SECONDS, .ignoreTimeScale = true});
}

void PinchZoom::scaleFromPosition(engine::Vec3 scale, engine::Vec3 /*fromPos*/) {
    engine::SceneObject* parent = parentObject.get();
    if (!parent) return;
    engine::SceneObject& container = object();
    engine::tween::stopAll(container);
    engine::tween::stopAll(*parent);
    parent->setLocalScale(scale);
    container.setPosition(originalPos);
}

const engine::OperationTable& PinchZoom::operations() const {
    static const engine::OperationTable table =
        engine::OperationTable::extending(Behaviour::operations()).op("unzoom", &PinchZoom::unzoom).op("unzoomNow", &PinchZoom::unzoomNow);
    return table;
}
