// GenericButton, RubberButton and SelectableButton: press, drag, release,
// validity, delivery and the zoom feedback.
#include "game/ui/generic_button.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/audio/sound_fx_manager.h"
#include "game/ui/button_handler.h"
#include "game/ui/modal_stack.h"
#include "game/ui/pass_through_plane.h"
#include "game/util/click_rule.h"
#include "game/util/util.h"

using engine::Vec2;
using engine::Vec3;

// Turns pointer events and confirm keys into HandleButtonClick on the button's handler. A plain
// button records the press in acceptPress(), tracks the longest drag and, on release, queues
// InvokeClickHandler, or runs it at once when the time scale is zero. A rubber button judges the
// release first and delivers at the end of a chain: ZoomIn, onCompleteZoomIn, ZoomOut,
// onCompleteZoomOut, DoneZoomOut. A selectable button overrides ZoomIn to jump to the end of that
// chain. Delayed calls and tween callbacks go by name, so the strings used there must match those
// in operations().
Vec3 ButtonHitPlane::intersect(const engine::Ray& ray) const {
  float facing = engine::dot(normal, ray.direction);
  // A ray nearly parallel to the plane would make the division below blow up.
  if (std::fabs(facing) < 1e-6f) return {};
  // A plane at z 0 and a ray from z -10 along +z give facing 1 and t 10; a negative t means the
  // plane lies behind the ray's origin.
  float t = engine::dot(point - ray.origin, normal) / facing;
  if (t < 0) return {};
  return ray.at(t);
}

void playClickSound() {
  if (auto* fx = SoundFxManager::GetInstance()) fx->Play(fx->buttonClickSound);
}

// ---------------------------------------------------------------- GenericButton

void GenericButton::onCreate() {
  // Both layers are optional: the show and hide methods test the handle, so a button without them
  // still works.
  highlighter = object().find("Highlighter");
  downStateLayer = object().find("DownState");
  Unhighlight();
  HideDownState();
}

void GenericButton::onFirstFrame() {
  // Taken once. As the normal is the z axis, later moves in x or y leave the plane valid, but a
  // move in z is not followed.
  mHitPlane = {object().position(), {0, 0, 1}};
  if (auto* text = object().find("Text")) {
    if (auto* label = text->getComponent<engine::TextLabel>()) label->text = mLabel;
  }
  if (!mButtonHandler) {
    if (auto* screen = world().find("ScreenController")) mButtonHandler = screen->getComponent<IButtonHandler>();
  }
}

void GenericButton::Highlight() {
  if (highlighter) highlighter->setActive(true);
}
void GenericButton::Unhighlight() {
  if (highlighter) highlighter->setActive(false);
}
void GenericButton::ShowDownState() {
  if (downStateLayer) downStateLayer->setActive(true);
}
void GenericButton::HideDownState() {
  if (downStateLayer) downStateLayer->setActive(false);
}
void GenericButton::SetActive(bool bActive) { object().setActive(bActive); }

void GenericButton::SetText(const std::string& text) {
  // Kept in mLabel as well, because onFirstFrame() writes mLabel to the label and would otherwise
  // undo a text set before it.
  mLabel = text;
  if (auto* child = object().find("Text")) {
    if (auto* label = child->getComponent<engine::TextLabel>()) label->text = text;
  }
}

Vec3 GenericButton::GetHitPoint() const {
  auto* camera = engine::Camera::main();
  if (!camera) return {};
  return mHitPlane.intersect(camera->screenPointToRay(GetScreenHitPoint()));
}

Vec2 GenericButton::GetScreenHitPoint() const { return engine::input().mousePosition().xy(); }

bool GenericButton::acceptPress() {
  // A second press before the release or exit is refused, so it cannot overwrite the start data of
  // the first.
  if (isMouseDown || ModalStack::IsBlocked(object())) return false;
  isMouseDown = true;
  mIsClicked = false;
  mClickWorldPosition = GetHitPoint();
  mClickScreenPosition = GetScreenHitPoint();
  mDragMaxDistance = 0;
  mMouseDownTime = engine::time().time();
  return true;
}

void GenericButton::onPointerDown() {
  if (!acceptPress()) return;
  if (auto* c = container()) c->MouseDownFromButton();
  else ShowDownState();
}

void GenericButton::onPointerDrag() {
  // The largest distance is kept, not the last: a drag 0.8 out and back to 0.1 still counts as 0.8
  // in the click test.
  float d = engine::distance(GetHitPoint(), mClickWorldPosition);
  if (d > mDragMaxDistance) mDragMaxDistance = d;
  if (auto* c = container()) c->MouseDragFromButton();
}

void GenericButton::onPointerExit() {
  isMouseDown = false;
  HideDownState();
}

bool GenericButton::IsValidClick() {
  return click_rule::isClick(engine::distance(GetHitPoint(), mClickWorldPosition),
                             engine::time().time() - mMouseDownTime,
                             engine::distance(GetScreenHitPoint(), mClickScreenPosition), mDragMaxDistance);
}

void GenericButton::onPointerUp() {
  isMouseDown = false;
  if (engine::time().timeScale() == 0) {
    InvokeClickHandler();
    // The delayed hide counts game time and would wait for the game to resume.
    HideDownState();
    return;
  }
  // Dropping a call still waiting means two releases within the delay give one delivery.
  cancelCall("InvokeClickHandler");
  callLater("InvokeClickHandler", CLICK_DELAY);
  if (auto* c = container()) c->MouseUpFromButton();
  HideDownState();
}

void GenericButton::InvokeClickHandler() {
  isMouseDown = false;
  Util::SetTouchDetected(true);
  mIsClicked = IsValidClick();
  // The handler is called whatever the verdict, which it can read from mIsClicked. A button with a
  // container plane makes no handler call here.
  if (auto* h = handler(); h && !container()) h->HandleButtonClick(*this);
  callLater("HideDownState", DOWN_STATE_HIDE_DELAY);
}

void GenericButton::tellContainerUp() {
  if (auto* c = container()) c->MouseUpFromButton();
}

// A key has no press position or duration to judge, so the click test is skipped and mIsClicked
// keeps its value from the last pointer press.
void GenericButton::HandleKeyDownFromNonTouch() {
  tellContainerUp();
  if (auto* h = handler()) h->HandleButtonClick(*this);
}

bool GenericButton::HandleTabbingLeft() { return handler() ? handler()->HandleTabbingLeft(*this) : false; }
bool GenericButton::HandleTabbingRight() { return handler() ? handler()->HandleTabbingRight(*this) : false; }
bool GenericButton::HandleTabbingUp() { return handler() ? handler()->HandleTabbingUp(*this) : false; }
bool GenericButton::HandleTabbingDown() { return handler() ? handler()->HandleTabbingDown(*this) : false; }

const engine::OperationTable& GenericButton::operations() const {
  static const engine::OperationTable table = engine::OperationTable::extending(Behaviour::operations())
                                                  .op("InvokeClickHandler", &GenericButton::InvokeClickHandler)
                                                  .op("HideDownState", &GenericButton::HideDownState)
                                                  .op("ShowDownState", &GenericButton::ShowDownState)
                                                  .op("Highlight", &GenericButton::Highlight)
                                                  .op("Unhighlight", &GenericButton::Unhighlight);
  return table;
}

// ---------------------------------------------------------------- RubberButton

void RubberButton::onFirstFrame() {
  GenericButton::onFirstFrame();
  mOriginalScale = object().localScale();
}

// Replaces the base release, so InvokeClickHandler is not queued. A valid click reaches the
// handler after the zoom, about 0.15 s of real time later (0.05 up, 0.1 back), and the down layer
// stays until then.
void RubberButton::onPointerUp() {
  tellContainerUp();
  if (auto* h = handler()) h->HandleButtonPreClick(*this);
  isMouseDown = false;
  mIsClicked = IsValidClick();
  if (mIsClicked) {
    ZoomIn();
    playClickSound();
  } else {
    // No click follows, so nothing else would lift the pressed look.
    HideDownState();
  }
}

void RubberButton::HandleKeyDownFromNonTouch() {
  tellContainerUp();
  if (auto* h = handler()) h->HandleButtonPreClick(*this);
  ZoomIn();
  playClickSound();
}

void RubberButton::ZoomIn() {
  Vec3 current = object().localScale();
  // The target comes from mOriginalScale, not the current scale: from 2 it is 2.1, and a second
  // tap during the zoom still aims at 2.1 instead of growing further.
  engine::tween::scaleTo(object(), {mOriginalScale.x * ZOOM_FACTOR, mOriginalScale.y * ZOOM_FACTOR, current.z},
                         engine::TweenOptions{}
                             .over(ZOOM_IN_SECONDS)
                             .easing(engine::Ease::InSine)
                             .unscaled()
                             .completing(engine::TweenCallback::named("onCompleteZoomIn", *this)));
}

void RubberButton::onCompleteZoomIn() { ZoomOut(); }

void RubberButton::ZoomOut() {
  Vec3 current = object().localScale();
  engine::tween::scaleTo(object(), {mOriginalScale.x, mOriginalScale.y, current.z},
                         engine::TweenOptions{}
                             .over(ZOOM_OUT_SECONDS)
                             .easing(engine::Ease::InSine)
                             .unscaled()
                             .completing(engine::TweenCallback::named("onCompleteZoomOut", *this)));
}

void RubberButton::onCompleteZoomOut() { DoneZoomOut(); }

// Does not look at mIsClicked: a failed release never starts the zoom, and keys and selectable
// buttons arrive here without a click test.
void RubberButton::DoneZoomOut() {
  HideDownState();
  if (auto* h = handler()) h->HandleButtonClick(*this);
}

const engine::OperationTable& RubberButton::operations() const {
  // Extends the base table so the inherited names still resolve. Pointers to virtual members call
  // the override, so a derived button that overrides ZoomIn needs no entry of its own.
  static const engine::OperationTable table = engine::OperationTable::extending(GenericButton::operations())
                                                  .op("ZoomIn", &RubberButton::ZoomIn)
                                                  .op("ZoomOut", &RubberButton::ZoomOut)
                                                  .op("onCompleteZoomIn", &RubberButton::onCompleteZoomIn)
                                                  .op("onCompleteZoomOut", &RubberButton::onCompleteZoomOut)
                                                  .op("DoneZoomOut", &RubberButton::DoneZoomOut);
  return table;
}

// ---------------------------------------------------------------- SelectableButton

void SelectableButton::onCreate() {
  GenericButton::onCreate();
  selectedStateLayer = object().find("SelectedState");
  HideSelectedState();
}

void SelectableButton::onPointerDown() {
  playClickSound();
  ZoomIn();
}

// Delivers the click within the caller's own call, with no tween. DoneZoomOut() is virtual, so a
// derived button's version runs here too.
void SelectableButton::ZoomIn() { DoneZoomOut(); }

// A click does not touch this layer; after the hide in onCreate(), showing and hiding it is left
// to callers.
void SelectableButton::ShowSelectedState() {
  if (selectedStateLayer) selectedStateLayer->setActive(true);
}
void SelectableButton::HideSelectedState() {
  if (selectedStateLayer) selectedStateLayer->setActive(false);
}
