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

engine::Vec2 PinchZoom::worldPointAt(engine::Vec2 screenPoint) const {
  engine::Camera* cam = camera();
  if (!cam) return {};
  const engine::Ray ray = cam->screenPointToRay(screenPoint);
  const engine::Vec3 p = ray.origin + ray.direction;
  return {p.x, p.y};
}

engine::Vec2 PinchZoom::pointerWorldPoint() const {
  const engine::Vec3 mouse = world().input().mousePosition();
  return worldPointAt({mouse.x, mouse.y});
}

engine::Vec3 PinchZoom::currentZoom() const {
  engine::SceneObject* parent = parentObject.get();
  return parent ? parent->localScale() : engine::Vec3::one();
}

void PinchZoom::update() {
  if (zooming_) stepZoom();
  if (!parentObject) return;
  const engine::Input& in = world().input();
  if (in.touchCount() == 2) {
    pan(in);
    return;
  }
  if (in.getMouseButtonDown(0)) {
    isMousePressed = !panAllowed || panAllowed();
    dragging_ = false;
    oldMousePosition = pointerWorldPoint();
  } else if (in.getMouseButtonUp(0)) {
    isMousePressed = false;
    dragging_ = false;
  }

  const engine::Vec3 zoomScale = currentZoom();
  if (isMousePressed && (zoomScale.x > MIN_SCALE || zoomScale.y > MIN_SCALE)) {
    const engine::Vec2 p = pointerWorldPoint();
    // Not zoomed, or the zoom still moving the board: the press holds the
    // pointer's point afresh, so the drag starts from where things are
    // once it may pan and the board does not leap to catch up.
    if (zoomScale.x == 1.0f || zooming_) {
      oldMousePosition = p;
      dragging_ = false;
      return;
    }
    const engine::Vec2 delta = p - oldMousePosition;
    if (!dragging_ && delta.length() < MIN_DRAG_STEP) return;
    dragging_ = true;
    oldMousePosition = p;
    engine::SceneObject& container = object();
    container.setPosition(clampedPosition(container.position() + engine::Vec3(delta.x, delta.y, 0), zoomScale.x));
    return;
  }
  if (in.touchCount() == 1) {
    const engine::Touch& touch = in.getTouch(0);
    if (touch.phase == engine::TouchPhase::Began && touch.tapCount == 2) unzoom();
  }
}

// Two fingers moving together carry the board with them.
void PinchZoom::pan(const engine::Input& in) {
  // The pointer a platform makes of the first finger starts afresh when
  // one finger is left.
  oldMousePosition = pointerWorldPoint();
  dragging_ = false;
  const engine::Vec3 zoomScale = currentZoom();
  if (zoomScale.x == 1.0f || zooming_ || (panAllowed && !panAllowed())) return;
  engine::Vec2 moved{};
  for (const engine::Touch& touch : in.touches()) {
    if (touch.phase != engine::TouchPhase::Moved) continue;
    moved = moved + (worldPointAt(touch.position) - worldPointAt(touch.position - touch.deltaPosition)) * 0.5f;
  }
  if (moved.x == 0 && moved.y == 0) return;
  engine::SceneObject& container = object();
  container.setPosition(clampedPosition(container.position() + engine::Vec3(moved.x, moved.y, 0), zoomScale.x));
}

engine::Vec2 PinchZoom::viewHalf() const {
  if (viewHalfSize.x > 0 && viewHalfSize.y > 0) return viewHalfSize;
  return {std::fabs(ScreenSize.x), std::fabs(ScreenSize.y)};
}

engine::Vec3 PinchZoom::clampedPosition(engine::Vec3 wanted, float scale) const {
  const engine::Vec2 view = viewHalf();
  const engine::Vec2 board = boardHalfSize.x > 0 && boardHalfSize.y > 0
                                 ? boardHalfSize
                                 : engine::Vec2{std::fabs(ScreenSize.x), std::fabs(ScreenSize.y)};
  auto axis = [scale](float at, float centre, float viewHalf, float boardHalf) {
    const float room = boardHalf * scale - viewHalf;
    return room <= 0 ? centre : std::clamp(at, centre - room, centre + room);
  };
  return {axis(wanted.x, originalPos.x, view.x, board.x), axis(wanted.y, originalPos.y, view.y, board.y), wanted.z};
}

void PinchZoom::keepInView(engine::Vec3 worldPoint, float margin) {
  const engine::Vec3 zoomScale = currentZoom();
  if (zoomScale.x == 1.0f || !parentObject) return;
  const engine::Vec2 view = viewHalf();
  const float halfX = view.x * margin;
  const float halfY = view.y * margin;
  const float x = worldPoint.x - originalPos.x;
  const float y = worldPoint.y - originalPos.y;
  engine::Vec3 shift{};
  if (x > halfX) shift.x = halfX - x;
  if (x < -halfX) shift.x = -halfX - x;
  if (y > halfY) shift.y = halfY - y;
  if (y < -halfY) shift.y = -halfY - y;
  if (shift.x == 0 && shift.y == 0) return;
  engine::SceneObject& container = object();
  container.setPosition(clampedPosition(container.position() + shift, zoomScale.x));
}

void PinchZoom::SetOriginalPos(float pos_x, float pos_y, float pos_z) {
  // A zoom still under way would carry the board off the new rest place
  // the fitting puts it on: it ends at once at its scale.
  if (zooming_) {
    zooming_ = false;
    if (engine::SceneObject* parent = parentObject.get()) parent->setLocalScale({zoomTo_, zoomTo_, 1});
  }
  originalPos = {pos_x, pos_y, pos_z};
  oldMousePosition = {pos_x, pos_y};
}

void PinchZoom::SetPanArea(engine::Vec2 viewHalf, engine::Vec2 boardHalf) {
  viewHalfSize = viewHalf;
  boardHalfSize = boardHalf;
}

void PinchZoom::zoom(float scale) { scaleFromPositionWithTween({scale, scale, 1}, originalPos); }

void PinchZoom::zoomAt(float scale, engine::Vec2 screenPoint) { startZoom(scale, worldPointAt(screenPoint)); }

void PinchZoom::unzoom() { scaleFromPositionWithTween({1, 1, 1}, originalPos); }

void PinchZoom::unzoomAt(engine::Vec2 screenPoint) { zoomAt(1, screenPoint); }

void PinchZoom::unzoomNow() { scaleFromPosition({1, 1, 1}, originalPos); }

// The buttons' zoom holds the view's centre.
void PinchZoom::scaleFromPositionWithTween(engine::Vec3 scale, engine::Vec3 /*fromPos*/) {
  startZoom(scale.x, {originalPos.x, originalPos.y});
}

void PinchZoom::startZoom(float scale, engine::Vec2 anchor) {
  engine::SceneObject* parent = parentObject.get();
  if (!parent) return;
  engine::SceneObject& container = object();
  engine::tween::stopAll(container);
  engine::tween::stopAll(*parent);
  zoomFrom_ = parent->localScale().x;
  zoomTo_ = scale;
  zoomElapsed_ = 0;
  zoomAnchor_ = anchor;
  const engine::Vec3 at = container.position();
  zoomAnchorBoard_ = (anchor - engine::Vec2{at.x, at.y}) * (1.0f / zoomFrom_);
  // Where holding the anchor would leave the board beyond the pan bounds at
  // the end, the zoom makes up the difference as it goes, so the point
  // stays under the pointer whenever the bounds allow and nothing leaps at
  // the end.
  const engine::Vec2 end = anchor - zoomAnchorBoard_ * scale;
  const engine::Vec3 allowed = clampedPosition({end.x, end.y, at.z}, scale);
  zoomCorrection_ = engine::Vec2{allowed.x, allowed.y} - end;
  zooming_ = true;
}

// Interface animation: it runs on real time, so it also finishes while paused.
void PinchZoom::stepZoom() {
  engine::SceneObject* parent = parentObject.get();
  if (!parent) {
    zooming_ = false;
    return;
  }
  zoomElapsed_ += world().clock().unscaledDeltaTime();
  const float t = std::min(1.0f, zoomElapsed_ / ZOOM_SECONDS);
  const float scale = zoomFrom_ + (zoomTo_ - zoomFrom_) * t;
  parent->setLocalScale({scale, scale, 1});
  engine::SceneObject& container = object();
  const engine::Vec2 wanted = zoomAnchor_ - zoomAnchorBoard_ * scale + zoomCorrection_ * t;
  container.setPosition({wanted.x, wanted.y, container.position().z});
  if (t >= 1) zooming_ = false;
}

void PinchZoom::scaleFromPosition(engine::Vec3 scale, engine::Vec3 /*fromPos*/) {
  engine::SceneObject* parent = parentObject.get();
  if (!parent) return;
  engine::SceneObject& container = object();
  engine::tween::stopAll(container);
  engine::tween::stopAll(*parent);
  zooming_ = false;
  parent->setLocalScale(scale);
  container.setPosition(clampedPosition(originalPos, scale.x));
}

const engine::OperationTable& PinchZoom::operations() const {
  static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                  .op("unzoom", &PinchZoom::unzoom)
                                                  .op("unzoomNow", &PinchZoom::unzoomNow);
  return table;
}
