// Board thumbnails for the level buttons. Two ways to show a layout small:
// - the miniature: a picture drawn straight from the layout's anchors (one
//   rounded tile per anchor, each layer up and to the left of the one below,
//   as on the board), made once per layout and cached; level select shows it
//   in normal play;
// - the built thumbnail: blank tile copies laid out in the scene inside the
//   button's thumbnail area (the plan below), which a capture camera
//   (MahjongCameraCapture) can save as a transparent PNG named after the
//   layout into "BoardScreenshots".
// Owned by the tiles subsystem (thumbnails).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/draw_world.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "game/tiles/layout_document.h"

namespace board_thumbnail {

// ---------------------------------------------------------------- miniature

// Pixel sizes of the miniature: a tile spans two grid steps each way.
struct MiniatureGeometry {
  int stepX = 14;       // one grid column
  int stepY = 18;       // one grid row
  int layerOffset = 3;  // each layer's shift up and to the left
  int edge = 3;         // the tile's side edge, below and to the right of its face
  int margin = 4;       // clear border round the picture
  int tileWidth() const { return 2 * stepX; }
  int tileHeight() const { return 2 * stepY; }
};

// The face rectangle (pixels, y from the top) of the tile anchored at
// (row, column) of `layer`; the edge lies below and to the right of it.
engine::Rect miniatureTileRect(const LayoutDocument& layout, int layer, int row, int column,
                               const MiniatureGeometry& geometry = {});
// The miniature picture; a 1 x 1 clear picture for a layout with no tiles.
engine::Image drawMiniature(const LayoutDocument& layout, const MiniatureGeometry& geometry = {});
// The miniature of a layout document as a sprite, drawn on first use and
// cached by the document's text; an unreadable document gives an empty sprite.
engine::Sprite miniatureSprite(const std::string& layoutText);

// ---------------------------------------------------------------- built thumbnail

// What the plan needs of the template tile.
struct TileMeasure {
  float width = 0;
  float height = 0;
  float offsetWidth = 0;
  float offsetHeight = 0;
};

struct ThumbnailTile {
  int layer = 0;
  int row = 0;
  int column = 0;
  // Before the container's scale: x, y from the thumbnail area's centre and
  // z from its depth (each layer 5 nearer than the one under it).
  engine::Vec3 position;
};

struct ThumbnailPlan {
  // Layer by layer; within a layer in the board's drawing order.
  std::vector<ThumbnailTile> tiles;
  float layoutWidth = 0;
  float layoutHeight = 0;
  // The container's uniform scale: the layout fits the area, and never above MAX_SCALE.
  float scale = 0;
};

constexpr float MAX_SCALE = 3;
constexpr float LAYER_DEPTH = 5;
constexpr float TILE_DEPTH_STEP = 0.1f;

// Places one tile per anchor and fits the whole into an area of the given size.
ThumbnailPlan planThumbnail(const LayoutDocument& layout, const TileMeasure& tile, float areaWidth, float areaHeight);

}  // namespace board_thumbnail

// The capture camera of a level button in capture mode: asked for one frame,
// it switches its camera on, takes the picture on the fifth frame after the
// request (transparent, from views over black and over white) and writes it
// as BoardScreenshots/<filename>.png, then switches the camera off again.
class MahjongCameraCapture : public engine::ScreenshotRecorder {
 public:
  bool shouldCaptureOneFrame = false;
  int captureStep = 0;
  std::string filename;

  static constexpr int ACTIVATE_STEP = 1;
  static constexpr int CAPTURE_STEP = 5;
  static constexpr int DEACTIVATE_STEP = 10;

  void onCreate() override;
  // Counts the capture steps, one per frame.
  void lateUpdate() override;

  void BeginCaptureOneFrame();
  void CaptureFrame();
  bool SavePng();
  bool CreateNewFolderForScreenshots();

 private:
  void setCameraActive(bool on);
};
