// TileController2D: the tile drawn from sprites. A body sprite ("Tile") with
// an inner panel, the face picture clipped by a sprite mask, up to four
// underlay copies and a shadow copy of the face, and two overlays (selected,
// cannot be selected). It replaces the plain tile's geometry, colouring,
// selection, fade-out and face handling; the rest is TileController's.
// Owned by the tiles subsystem.
#pragma once

#include <vector>

#include "game/tiles/tile_controller.h"

namespace engine {
class SpriteMask;
class SpriteRenderer;
}  // namespace engine

// Ownership: the colliders, renderers and mask it points at are components of
// the tile's own object or its children, found or set at creation; they live
// exactly as long as the tile.
class TileController2D : public TileController {
 public:
  engine::BoxCollider2D* mOffsetCollider = nullptr;
  engine::Weak<engine::SceneObject> mCantBeSelectedOverlay;  // may be set on the template
  engine::Weak<engine::SceneObject> mSelectedOverlay;        // may be set on the template
  float mImageOffset = 0;
  engine::BoxCollider2D* mDimensionsCollider = nullptr;
  // "Image", "ImageUnderlay1".."4", "ImageShadow", in that order, those present.
  std::vector<engine::SpriteRenderer*> faceRenderers;
  engine::SpriteMask* spriteMask = nullptr;
  engine::SpriteRenderer* mSpriteRenderer = nullptr;  // the body; may be set on the template
  engine::SpriteRenderer* mSelectedOverlaySpriteRenderer = nullptr;
  engine::Renderer* mSelectedOverlayRenderer = nullptr;

  static constexpr float MATCH_HALF_TO_FINISHED_SECONDS_2D = 3.05f;
  static constexpr const char* TILES_SORTING_LAYER = "Tiles";

  void SetImageOffset(float offset) override { mImageOffset = offset; }
  void onCreate() override;
  void onFirstFrame() override;
  float getWidth() const override;
  float getHeight() const override;
  float getHalfWidth() const override { return getWidth() * 0.5f; }
  float getHalfHeight() const override { return getHeight() * 0.5f; }
  float getOffsetWidth() const override;
  float getOffsetHeight() const override;
  void setSpriteSortingIndex(float zPos) override;
  void castShadowForLayer(int layer, int layerFirstSortingIndex, float layerBackZ) override;
  void SetTileImage(const engine::Sprite& sprite) override;
  void SetTileSelectedImage(const engine::Sprite& sprite) override;
  void setFaceValue(const std::string& value, int frameNumber, bool allowScalingOfFaceMovieClip, bool shouldUpscale,
                    const engine::Sprite& sprite) override;
  void makeFaceVisible() override;
  void updateVisibility() override;
  void setTileAsSelected(bool bSelected, bool bMovable) override;

  void OnColorUpdated(engine::Color color) override;
  void StopPulsation() override;
  void StartDarken() override;
  void StartUndarken() override;
  void StartCanBeMovedPulsation() override;
  void StartCantBeMovedPulsation() override;
  void TweenToPulsationValue() override;
  void TweenToInitialValue() override;
  void FadeOutOnMatch() override;
  void OnFadeoutColorUpdated(engine::Color color) override;

  // The body's current colour (white without a body).
  engine::Color bodyColor() const;

 protected:
  float matchHalfToFinishedSeconds() const override { return MATCH_HALF_TO_FINISHED_SECONDS_2D; }

 private:
  void setOverlaysActive(bool selected, bool cantBeSelected);
  void setFaceLayersActive(bool on);
  void setBodyColor(engine::Color color);
};
