// ButtonTooltips: hover and tip; see button_tooltips.h.
#include "game/ui/button_tooltips.h"

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/ui/generic_button.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"

// Each frame update() settles on one hovered button or none and passes it to setHovered(), the one
// place that switches the highlight and fills, sizes and places the tip. The raycast runs just
// when the pointer has moved; otherwise the earlier hover is kept, and either way the result is
// tested against dialogs and inactive buttons.
void ButtonTooltips::onFirstFrame() {
  if (engine::SceneObject* tip = tooltip.get()) tip->setActive(false);
}

void ButtonTooltips::onDisable() { setHovered(nullptr); }

GenericButton* ButtonTooltips::buttonUnderPointer() const {
  engine::Camera* cam = camera.get();
  if (!cam) return nullptr;
  const engine::Vec3 mouse = engine::input().mousePosition();
  if (!cam->pixelRect().contains({mouse.x, mouse.y})) return nullptr;
  auto hit =
      engine::physics::raycast(world(), cam->screenPointToRay({mouse.x, mouse.y}), cam->farClip, cam->cullingMask);
  if (!hit) return nullptr;
  // The nearest collider decides: a panel over the buttons hides them.
  engine::SceneObject* o = &hit->collider->object();
  // A button counts when the collider that was hit sits on a direct child of this object; a
  // collider deeper in the hierarchy gives no hover.
  if (o->parent() != &object()) return nullptr;
  GenericButton* button = o->getComponent<GenericButton>();
  return button && button->IsEnabled() ? button : nullptr;
}

void ButtonTooltips::update() {
  engine::Input& in = engine::input();
  // Fingers do not hover; keys bring their own focus.
  if (in.touchCount() > 0 || (!in.getMouseButton(0) && in.anyKeyboardOrPadKeyDown())) {
    setHovered(nullptr);
    // Storing the position here keeps a resting mouse from taking the hover back on the next
    // frame; it has to move first.
    lastPointer_ = in.mousePosition().xy();
    return;
  }
  const engine::Vec2 pointer = in.mousePosition().xy();
  GenericButton* now = hovered_.get();
  if (pointer.x != lastPointer_.x || pointer.y != lastPointer_.y) now = buttonUnderPointer();
  lastPointer_ = pointer;
  // A dialog on top owns the pointer; a button that went away loses the hover.
  if (now && (ModalStack::IsBlocked(now->object()) || !now->object().activeInHierarchy())) now = nullptr;
  setHovered(now);
}

void ButtonTooltips::setHovered(GenericButton* button) {
  GenericButton* old = hovered_.get();
  // An unchanged hover stops here, so the text, size and position of the tip are worked out once
  // per hover, not per frame.
  if (old == button) return;
  if (old && old->object().activeInHierarchy()) old->Unhighlight();
  hovered_ = button;
  engine::SceneObject* tip = tooltip.get();
  if (!button) {
    if (tip) tip->setActive(false);
    return;
  }
  button->Highlight();
  auto found = tips.find(button->name());
  if (!tip || found == tips.end()) {
    if (tip) tip->setActive(false);
    return;
  }
  tip->setActive(true);
  engine::SceneObject* textObject = tip->find("Text");
  engine::TextLabel* label = textObject ? textObject->getComponent<engine::TextLabel>() : nullptr;
  engine::Vec2 size{};
  if (label) {
    label->text = found->second;
    const engine::Vec3 scale = textObject->lossyScale();
    // Measured after the text is set; the lossy scale turns the label's local size into world
    // units.
    size = {label->localSize().x * scale.x, label->localSize().y * scale.y};
  }
  const engine::Vec2 box = size + padding * 2.0f;
  const engine::Vec3 at = button->object().position();
  // With tooltipLeftX 2, text 3 wide and padding 0.3, the box is 3.6 wide and its centre goes to x
  // 3.8.
  tip->setPosition({tooltipLeftX + box.x / 2, at.y, tip->position().z});
  if (engine::SceneObject* backdrop = tip->find("Backdrop")) {
    if (auto* sr = backdrop->getComponent<engine::SpriteRenderer>()) {
      const engine::Vec2 natural = sr->sprite.size();
      // A sprite without a size would divide by zero, so the backdrop then keeps its scale.
      if (natural.x > 0 && natural.y > 0) backdrop->setLocalScale({box.x / natural.x, box.y / natural.y, 1});
    }
  }
}

std::string ButtonTooltips::shownTip() const {
  engine::SceneObject* tip = tooltip.get();
  if (!tip || !tip->activeSelf()) return "";
  engine::SceneObject* textObject = tip->find("Text");
  engine::TextLabel* label = textObject ? textObject->getComponent<engine::TextLabel>() : nullptr;
  return label ? label->text : "";
}
