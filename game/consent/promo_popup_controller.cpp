// The promotion pop-up.
#include "game/consent/promo_popup_controller.h"

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/sprite.h"
#include "engine/tween.h"
#include "engine/url_opener.h"
#include "game/ui/generic_button.h"

void PromoPopupController::onFirstFrame() { Hide(false); }

// Only a touch by the player opens the link.
void PromoPopupController::onPointerUp() {
  if (!promoURL.empty() && !engine::urlOpener().open(promoURL)) engine::log::debug("could not open " + promoURL);
  Hide(true);
}

void PromoPopupController::SetPromoImage(engine::TextureRef texture) {
  if (!texture) return;
  engine::SceneObject& o = object();
  auto* renderer = o.getComponent<engine::SpriteRenderer>();
  if (!renderer) renderer = o.addComponent<engine::SpriteRenderer>();
  renderer->sprite = engine::Sprite::whole(texture, PIXELS_PER_UNIT);
  engine::Vec2 size = renderer->sprite.size();
  auto* collider = o.getComponent<engine::BoxCollider2D>();
  if (!collider) collider = o.addComponent<engine::BoxCollider2D>();
  collider->size = size;
  if (auto* close = o.find("PromoCloseIcon")) {
    float z = close->localPosition().z;
    close->setLocalPosition({0.4f * size.x, 0.5f * size.y, z});
  }
}

void PromoPopupController::Hide(bool shouldUseTween) {
  engine::SceneObject& o = object();
  engine::Vec3 p = o.position();
  engine::Vec3 target{p.x, bottomPosition.y - HIDDEN_DROP, p.z};
  engine::tween::stopAll(o);
  if (shouldUseTween)
    engine::tween::moveTo(o, target,
                          engine::TweenOptions{}.over(HIDE_SECONDS).easing(engine::Ease::InOutBounce).unscaled());
  else o.setPosition(target);
}

void PromoPopupController::HandleButtonClick(GenericButton& button) {
  if (button.name() == "PromoCloseIcon") Hide(true);
}
