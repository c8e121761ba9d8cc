// The sprite tile: its parts, drawing orders, face fitting, colouring,
// overlays and fade-out.
#include "game/tiles/tile_controller_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "game/tiles/tile_board.h"

namespace {

// The face renderers, front to back.
constexpr const char* kFaceParts[] = {"Image",          "ImageUnderlay1", "ImageUnderlay2",
                                      "ImageUnderlay3", "ImageUnderlay4", "ImageShadow"};
// The parts that FadeOutOnMatch switches off at once. Image is left out because it stays drawn for
// the first part of the fade.
constexpr const char* kUnderlayAndShadowParts[] = {"ImageUnderlay1", "ImageUnderlay2", "ImageUnderlay3",
                                                   "ImageUnderlay4", "ImageShadow"};

engine::SpriteRenderer* spriteOf(engine::SceneObject* o) {
  return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

// Passes over a null object, so callers can hand in the result of a name lookup unchecked and a
// tile lacking that part still works.
void setOrder(engine::SceneObject* o, int order) {
  if (!o) return;
  if (auto* r = o->getComponent<engine::Renderer>()) r->sortingOrder = order;
}

// Takes a measuring box out of play: it only gives sizes.
engine::BoxCollider2D* takeMeasuringBox(engine::SceneObject* o) {
  // The box is returned after its object is deactivated because only its size is read later, by
  // the geometry getters. A missing object gives null, which sends those getters to their fallback
  // sizes.
  if (!o) return nullptr;
  auto* box = o->getComponent<engine::BoxCollider2D>();
  if (box) box->setEnabled(false);
  o->setActive(false);
  return box;
}

}  // namespace

void TileController2D::onCreate() {
  TileController::onCreate();
  const int tilesLayer = engine::sortingLayerId(TILES_SORTING_LAYER);
  for (auto* sr : object().getComponentsInChildren<engine::SpriteRenderer>(true)) sr->sortingLayer = tilesLayer;

  if (auto* dims = object().find("Dimensions")) mDimensionsCollider = takeMeasuringBox(dims);

  // An overlay assigned before this call is kept; the name lookup only fills a gap. The sorting
  // layer is then set on both explicitly, since an overlay assigned that way need not be among the
  // children swept above.
  if (!mCantBeSelectedOverlay) mCantBeSelectedOverlay = object().find("CantBeSelectedOverlay");
  if (!mSelectedOverlay) mSelectedOverlay = object().find("SelectedOverlay");
  for (auto* overlay : {mCantBeSelectedOverlay.get(), mSelectedOverlay.get()})
    if (auto* sr = spriteOf(overlay)) sr->sortingLayer = tilesLayer;
  // Both views of the overlay are kept: the sprite renderer takes pictures and colours, and the
  // general one lets OnColorUpdated tint an overlay that is drawn as a mesh.
  if (auto* selected = mSelectedOverlay.get()) {
    mSelectedOverlaySpriteRenderer = selected->getComponent<engine::SpriteRenderer>();
    mSelectedOverlayRenderer = selected->getComponent<engine::Renderer>();
  }

  if (auto* offset = object().find("Offset")) mOffsetCollider = takeMeasuringBox(offset);
  if (!mSpriteRenderer) mSpriteRenderer = spriteOf(object().find("Tile"));

  // Clearing first keeps a repeated call from listing a renderer twice. Parts the tile lacks are
  // skipped, so the list can be shorter than kFaceParts.
  faceRenderers.clear();
  for (const char* part : kFaceParts)
    if (auto* sr = spriteOf(object().find(part))) faceRenderers.push_back(sr);
  if (auto* maskObject = object().find("ImageMask")) spriteMask = maskObject->getComponent<engine::SpriteMask>();
}

void TileController2D::onFirstFrame() { setOverlaysActive(false, false); }

// ---------------------------------------------------------------- geometry

float TileController2D::getWidth() const {
  // The measuring box wins over the picture, so swapping the body sprite leaves the tile's size
  // alone when a box exists. With neither box nor sprite the size is 0.
  if (mDimensionsCollider) return mDimensionsCollider->size.x;
  return mSpriteRenderer ? mSpriteRenderer->sprite.size().x : 0.0f;
}

float TileController2D::getHeight() const {
  if (mDimensionsCollider) return mDimensionsCollider->size.y;
  return mSpriteRenderer ? mSpriteRenderer->sprite.size().y : 0.0f;
}

float TileController2D::getOffsetWidth() const {
  // Without an "Offset" box the offset is a tenth of the tile's size: a width of 80 gives 8.
  return mOffsetCollider ? mOffsetCollider->size.x : getWidth() / 10.0f;
}
float TileController2D::getOffsetHeight() const {
  return mOffsetCollider ? mOffsetCollider->size.y : getHeight() / 10.0f;
}

// ---------------------------------------------------------------- drawing order

void TileController2D::castShadowForLayer(int layer, int layerFirstSortingIndex, float layerBackZ) {
  // This order and the one setSpriteSortingIndex gives "TileShadow" overwrite each other, so this
  // call has to come last for the layer-wide shadow to hold. With a first index of 100 the shadow
  // is drawn at 99.
  TileController::castShadowForLayer(layer, layerFirstSortingIndex, layerBackZ);
  // Under every tile of its layer, over every tile of the layers below.
  setOrder(object().find("TileShadow"), layerFirstSortingIndex - 1);
}

void TileController2D::setSpriteSortingIndex(float zPos) {
  TileController::setSpriteSortingIndex(zPos);
  // Read after the base call, which is the only user of zPos. The parts take orders from base to
  // base + 10, so with a base of 100 the body is at 101 and Image at 110. Overlapping tiles whose
  // bases lie closer together than that would interleave their parts.
  const int base = mSpriteSortingLayerIndex;
  // Scene builders may order a tile before it wakes: parts not taken yet are found by name.
  engine::SpriteRenderer* body = mSpriteRenderer ? mSpriteRenderer : spriteOf(object().find("Tile"));
  engine::SceneObject* selected = mSelectedOverlay ? mSelectedOverlay.get() : object().find("SelectedOverlay");
  engine::SceneObject* cantBeSelected =
      mCantBeSelectedOverlay ? mCantBeSelectedOverlay.get() : object().find("CantBeSelectedOverlay");
  engine::SpriteMask* mask = spriteMask;
  if (!mask)
    if (auto* maskObject = object().find("ImageMask")) mask = maskObject->getComponent<engine::SpriteMask>();

  // The body's drop shadow falls on the tiles drawn before this one.
  setOrder(object().find("TileShadow"), base);
  if (body) body->sortingOrder = base + 1;
  setOrder(object().find("TileInnerArea"), base + 1);
  // The two overlays can share an order because setOverlaysActive is never asked here to show
  // both.
  setOrder(selected, base + 2);
  setOrder(cantBeSelected, base + 2);
  setOrder(object().find("ImageShadow"), base + 5);
  setOrder(object().find("ImageUnderlay4"), base + 6);
  setOrder(object().find("ImageUnderlay3"), base + 7);
  setOrder(object().find("ImageUnderlay2"), base + 8);
  setOrder(object().find("ImageUnderlay1"), base + 9);
  if (mask) {
    const int tilesLayer = engine::sortingLayerId(TILES_SORTING_LAYER);
    mask->isCustomRangeActive = true;
    mask->backSortingLayer = tilesLayer;
    mask->frontSortingLayer = tilesLayer;
    // The mask's range starts at Image's own order. The face shadow and underlays, at base + 5 to
    // base + 9, lie below it and stay outside the mask.
    mask->backSortingOrder = base + 10;
    mask->frontSortingOrder = base + 11;
  }
  setOrder(object().find("Image"), base + 10);
}

// ---------------------------------------------------------------- pictures and faces

void TileController2D::SetTileImage(const engine::Sprite& sprite) {
  if (mSpriteRenderer) mSpriteRenderer->sprite = sprite;
}

void TileController2D::SetTileSelectedImage(const engine::Sprite& sprite) {
  if (mSelectedOverlaySpriteRenderer) mSelectedOverlaySpriteRenderer->sprite = sprite;
}

void TileController2D::setFaceValue(const std::string& value, int frameNumber, bool /*allowScalingOfFaceMovieClip*/,
                                    bool shouldUpscale, const engine::Sprite& sprite) {
  // Only colliders on the tile's own object are disabled; those on child parts are not touched.
  for (auto* c : object().getComponents<engine::Collider>()) c->setEnabled(false);
  object().setName(value);

  engine::Vec2 size = sprite.size();
  // The offset pads the picture in its own units before scaling. For a 60 by 80 face, a 100 by 100
  // picture and an offset of 20, the ratios are 60/120 = 0.5 and 80/120 = 0.67. The smaller fits
  // the padded picture inside the face; shouldUpscale takes the larger, which fills the face and
  // overruns its width. An empty size keeps the scale at 1 and avoids dividing by zero.
  float wide = mImageOffset + size.x, tall = mImageOffset + size.y;
  float s = 1.0f;
  if (wide > 0 && tall > 0) {
    float sx = getFaceWidth() / wide, sy = getFaceHeight() / tall;
    s = shouldUpscale ? std::max(sx, sy) : std::min(sx, sy);
  }
  // Every face layer gets the same picture and scale, so underlays and shadow keep Image's
  // outline. The list is filled in onCreate; before that no picture is set, though the value and
  // frame number are still recorded.
  for (auto* sr : faceRenderers) {
    sr->sprite = sprite;
    sr->object().setLocalScale({s, s, 1});
  }
  mFaceValueFrameNumber = frameNumber;
  mFaceValue = value;
}

void TileController2D::setFaceLayersActive(bool on) {
  for (auto* sr : faceRenderers) sr->object().setActive(on);
  if (spriteMask) spriteMask->object().setActive(on);
}

void TileController2D::makeFaceVisible() { setFaceLayersActive(true); }

void TileController2D::updateVisibility() {
  TileBoard* b = board();
  // A tile without a board counts as uncovered and shows its face. Only the face layers and mask
  // are switched; the body stays drawn even when covered.
  bool covered = b && b->isCompletelyCoveredAbove(*this);
  setFaceLayersActive(!covered);
}

// ---------------------------------------------------------------- selection and colours

void TileController2D::setTileAsSelected(bool bSelected, bool bMovable) {
  TileController::setTileAsSelected(bSelected, bMovable);
  // The darkened flag outlives a selection, so a deselected dark tile runs the darkening tween
  // again to end on its dark colour. It follows the base call because StartDarken stops whatever
  // tweens are running on the tile.
  if (!bSelected && mIsDarkened) StartDarken();
}

engine::Color TileController2D::bodyColor() const {
  return mSpriteRenderer ? mSpriteRenderer->color : engine::Color::white();
}

void TileController2D::setBodyColor(engine::Color color) {
  if (mSpriteRenderer) mSpriteRenderer->color = color;
}

void TileController2D::setOverlaysActive(bool selected, bool cantBeSelected) {
  if (auto* o = mSelectedOverlay.get()) o->setActive(selected);
  if (auto* o = mCantBeSelectedOverlay.get()) o->setActive(cantBeSelected);
}

void TileController2D::OnColorUpdated(engine::Color color) {
  setBodyColor(color);
  // The sprite overlay is preferred and the mesh is the fallback. With no overlay renderer at all
  // the cast yields null and nothing is tinted.
  if (mSelectedOverlaySpriteRenderer) {
    mSelectedOverlaySpriteRenderer->color = color;
  } else if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(mSelectedOverlayRenderer)) {
    mesh->material().color = color;
  }
  // A selected tile pulses its body and overlay; its face stays as it is.
  if (mIsSelected && !mIsDarkened) return;
  // Reached when the tile is unselected or darkened, so a darkening tween tints the face along
  // with the body.
  for (auto* sr : faceRenderers) sr->color = color;
}

void TileController2D::StopPulsation() {
  setOverlaysActive(false, false);
  // Stops every tween on this object, which is what ends the otherwise endless pulsation. It comes
  // before the body colour is reset so that no running tween overwrites the resting colour.
  engine::tween::stopAll(object());
  setBodyColor(mIsDarkened ? initialDarkColor : initialNormalColor);
}

void TileController2D::StartDarken() {
  startPulsationColor = initialNormalColor;
  // Has to precede tweenColor, since it would stop the new tween too. The tween then starts from
  // the normal colour whatever the body showed before.
  StopPulsation();
  tweenColor(initialNormalColor, initialDarkColor, 0.15f);
}

void TileController2D::StartUndarken() {
  startPulsationColor = initialDarkColor;
  StopPulsation();
  tweenColor(initialDarkColor, initialNormalColor, 0.15f);
}

void TileController2D::StartCanBeMovedPulsation() {
  // Comes first for two reasons: bodyColor then reads the resting colour rather than a mid-pulse
  // one, and the overlay shown at the end would otherwise be hidden again.
  StopPulsation();
  startPulsationColor = bodyColor();
  const float a = initialNormalColor.a;
  target2PulsationColor = {canBeMovedColor1.r, canBeMovedColor1.g, canBeMovedColor1.b, a};
  targetPulsationColor = {canBeMovedColor2.r, canBeMovedColor2.g, canBeMovedColor2.b, a};
  TweenToPulsationValue();
  setOverlaysActive(true, false);
}

void TileController2D::StartCantBeMovedPulsation() {
  StopPulsation();
  startPulsationColor = bodyColor();
  const engine::Color n = initialNormalColor;
  // Green and blue are halved while red is held high, giving a red pulse. A white normal colour
  // swings between (1, 1, 1) and (0.8, 0.5, 0.5).
  target2PulsationColor = {0.8f, n.g * 0.5f, n.b * 0.5f, n.a};
  targetPulsationColor = {1.0f, n.g, n.b, n.a};
  // Puts the body on the first leg's starting colour at once.
  setBodyColor(targetPulsationColor);
  TweenToPulsationValue();
  setOverlaysActive(false, true);
}

// The sprite tile's legs run from the pulsation's first end to its second and back.
void TileController2D::TweenToPulsationValue() {
  // Each leg starts the other on completion, making a two-second cycle that runs until
  // StopPulsation. A leg begins on the colour the previous one ended on, so there is no jump.
  tweenColor(targetPulsationColor, target2PulsationColor, 1.0f, [this] { TweenToInitialValue(); });
}

void TileController2D::TweenToInitialValue() {
  tweenColor(target2PulsationColor, targetPulsationColor, 1.0f, [this] { TweenToPulsationValue(); });
}

// ---------------------------------------------------------------- fade-out

void TileController2D::FadeOutOnMatch() {
  engine::Color from = bodyColor();
  engine::Color to = from;
  // Only alpha changes, so a darkened or tinted body keeps its hue while it fades.
  to.a = 0;
  engine::TweenOptions options;
  options.duration = 0.25f;
  options.onComplete = engine::TweenCallback([this] { OnFadeoutColorCompleted(); });
  engine::tween::valueTo(object(), from, to, options, [this](engine::Color c) { OnFadeoutColorUpdated(c); });
  // The per-step update does not fade the overlays, so they are hidden at the start.
  setOverlaysActive(false, false);
  // This disables the renderers, not their objects, so setFaceLayersActive alone cannot bring
  // these parts back; the renderers must be enabled again.
  for (const char* part : kUnderlayAndShadowParts)
    if (auto* sr = spriteOf(object().find(part))) sr->setEnabled(false);
}

void TileController2D::OnFadeoutColorUpdated(engine::Color color) {
  setBodyColor(color);
  // Only alpha is copied, leaving each part its own tint.
  for (const char* part : {"Image", "TileInnerArea", "ImageShadow"})
    if (auto* sr = spriteOf(object().find(part))) sr->color.a = color.a;
  // Scaled so the shadow fades from its layer's strength: with mShadowAlpha at 0.7, a fade alpha
  // of 0.5 gives 0.35.
  if (auto* sr = spriteOf(object().find("TileShadow"))) sr->color.a = color.a * mShadowAlpha;
  auto* image = spriteOf(object().find("Image"));
  if (image && color.a < 0.5f) image->setEnabled(false);
  // The active check makes this a single step, taken on the first update below full alpha.
  if (spriteMask && color.a < 1.0f && spriteMask->object().activeSelf()) {
    spriteMask->object().setActive(false);
    // Without its mask a masked face would vanish at once; it keeps showing
    // until the half-way point of the fade.
    if (image) image->maskInteraction = engine::MaskInteraction::None;
  }
}
