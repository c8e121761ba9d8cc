// Stage fitting: scales and places the tile container so the whole board
// fills the free part of the screen beside the side bar, inside the safe
// area, and sets the bounds beyond which taps are ignored; see
// board_screen_controller.h.
#include <cmath>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/board/board_screen_controller.h"
#include "game/tiles/pinch_zoom.h"
#include "game/tiles/tile_controller.h"
#include "game/util/util.h"

namespace {
constexpr double kMaxScale = 3.0;
constexpr double kScaleStep = 1e-4;
}  // namespace

StageFit computeStageFit(const StageFitInput& in) {
  StageFit fit;
  if (in.is3D) {
    fit.layerWidth = (in.tileRightMostX - in.tileLeftMostX) + in.tileWidth * 1.0f;
    fit.layerHeight = std::fabs((in.tileBottomMostY - 1.15f * in.tileHeight) - (in.tileTopMostY + in.tileHeight));
  } else {
    fit.layerWidth = (in.tileRightMostX - in.tileLeftMostX) + in.tileWidth * 1.5f;
    fit.layerHeight = (in.tileTopMostY - in.tileBottomMostY) + in.tileHeight * (in.hasBottomInset ? 2.5f : 1.5f);
  }
  fit.targetWidth = 0.95f * std::fabs(in.B.x - in.A.x);
  fit.targetHeight = 0.95f * std::fabs(in.C.y - in.E.y);
  fit.topMouseTileClickPositionToCheck = in.A.y;
  fit.leftMouseTilePositionToCheck = in.A.x + in.barWidth;
  const float topNotch = in.screenTopY - in.safeTopY;
  const float bottomNotch = in.safeBottomY - in.screenBottomY;
  fit.availableWidth = fit.targetWidth - 1.25f * in.barWidth;

  // Each candidate is computed afresh as 3 - k * 1e-4, so no rounding
  // builds up over the thirty thousand steps.
  long k = 0;
  const long lastStep = static_cast<long>(std::llround(kMaxScale / kScaleStep)) - 1;
  double scale = kMaxScale;
  while ((fit.layerWidth * scale > fit.availableWidth || fit.layerHeight * scale > fit.targetHeight) && k < lastStep) {
    ++k;
    scale = kMaxScale - static_cast<double>(k) * kScaleStep;
  }
  fit.scale = static_cast<float>(scale);
  fit.xPos = in.A.x + (in.B.x - in.A.x) / 2 + in.barWidth / 2;
  fit.yPos = (bottomNotch - topNotch) / 2;
  return fit;
}

void BoardScreenController::FitTilesIntoStage(bool /*shouldUseTween*/) {
  engine::World& w = world();
  engine::SceneObject* cameraObject = w.find("Main Camera");
  engine::Camera* camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
  engine::SceneObject* container = mTilesContainer.get();
  engine::SceneObject* bar = w.find("Bar");
  engine::SceneObject* plane = w.find("BackgroundPlane");
  if (!camera || !container || !bar || !plane) {
    engine::log::error(
        "BoardScreenController: fitting needs \"Main Camera\", \"TilesContainer\", \"Bar\" and "
        "\"BackgroundPlane\"");
    return;
  }
  Util::FitAspectRatio(14, 10, camera);
  const float D = camera->orthographic ? 0.0f : distance(cameraObject->position(), plane->position());
  const engine::Rect S = w.screen().safeArea();
  const float screenH = static_cast<float>(w.screen().height());
  auto worldPoint = [camera, D](float px, float py) { return camera->screenToWorldPoint({px, py, D}); };

  StageFitInput in;
  in.A = worldPoint(S.x, S.yMax());
  in.B = worldPoint(S.xMax(), S.yMax());
  in.C = worldPoint(S.width, S.yMax());
  in.E = worldPoint(S.width, S.y);
  in.screenTopY = worldPoint(0, screenH).y;
  in.safeTopY = worldPoint(0, S.yMax()).y;
  in.safeBottomY = worldPoint(0, S.y).y;
  in.screenBottomY = worldPoint(0, 0).y;
  in.hasBottomInset = S.y != 0;
  if (auto* collider = bar->getComponent<engine::BoxCollider>()) {
    in.barWidth = collider->bounds().size().x;
  } else if (auto* collider2D = bar->getComponent<engine::BoxCollider2D>()) {
    in.barWidth = collider2D->bounds().size().x;
  }
  in.tileLeftMostX = mTileLeftMostX;
  in.tileRightMostX = mTileRightMostX;
  in.tileTopMostY = mTileTopMostY;
  in.tileBottomMostY = mTileBottomMostY;
  in.tileWidth = mTileWidth;
  in.tileHeight = mTileHeight;
  TileController* temp = mTempTile.get();
  in.is3D = temp && temp->is3D;

  const StageFit fit = computeStageFit(in);
  topMouseTileClickPositionToCheck = fit.topMouseTileClickPositionToCheck;
  leftMouseTilePositionToCheck = fit.leftMouseTilePositionToCheck;
  const float z = container->position().z;
  if (PinchZoom* zoom = pinchZoom()) {
    zoom->SetOriginalPos(fit.xPos, fit.yPos, z);
    zoom->canvasHeight = fit.targetHeight;
    zoom->canvasWidth = fit.availableWidth;
    // The view is the safe area beside the side bar; the board's extent
    // is the layer box the fitting scaled into it.
    zoom->SetPanArea({std::fabs(in.B.x - in.A.x - in.barWidth) / 2, std::fabs(in.A.y - in.E.y) / 2},
                     {fit.layerWidth * fit.scale / 2, fit.layerHeight * fit.scale / 2});
  }
  // A zoom reset still gliding towards the old rest place would undo this
  // placement (SetOriginalPos above ends the zoom's own glide).
  engine::tween::stopAll(*container);
  container->setLocalScale({fit.scale, fit.scale, fit.scale});
  container->setPosition({fit.xPos, fit.yPos, z});
  if (in.is3D) {
    container->setLocalEulerAngles(
        {tilesContainerEulerAngles_x, tilesContainerEulerAngles_y, tilesContainerEulerAngles_z});
  }
}

void BoardScreenController::AdjustPositions() {
  // A size change while the board is generated is not recorded, so the
  // per-frame check fits the board once it is ready instead of leaving it
  // fitted to the old screen.
  if (mIsGeneratingBoard) return;
  FitTilesIntoStage(false);
  lastScreenWidth = world().screen().width();
  lastScreenHeight = world().screen().height();
}

PinchZoom* BoardScreenController::pinchZoom() const {
  engine::SceneObject* container = mTilesContainer.get();
  return container ? container->getComponent<PinchZoom>() : nullptr;
}
