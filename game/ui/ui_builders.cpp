// The interface's scene-building helpers.
#include "game/ui/ui_builders.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "game/ui/generic_dialog_controller.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace ui_builders {

namespace {

// The pictures are drawn at twice their display size.
constexpr float PICTURE_PIXELS_PER_UNIT = 200;
// A 32-pixel raster with character size 1 is about this tall in world units.
constexpr float LABEL_HEIGHT_PER_CHARACTER_SIZE = 3.7f;

// The pixel sizes are written here, not read from the loaded texture, and makeButtonObject derives
// both scale and height from them. A picture redrawn at another size needs its entry changed too,
// or the drawn button no longer matches the requested width and its collider.
struct Look {
  const char* normal;
  const char* pressed;
  const char* focused;
  Vec2 pixels;
};

Look lookOf(ButtonLook look) {
  if (look == ButtonLook::Round)
    return {"round_button_normal.png", "round_button_pressed.png", "round_button_focused.png", {128, 128}};
  return {"text_button_normal.png", "text_button_pressed.png", "text_button_focused.png", {480, 120}};
}

engine::SpriteRenderer* addPicture(SceneObject& o, const std::string& file, float pixelsPerUnit, int order) {
  auto* r = o.addComponent<engine::SpriteRenderer>();
  r->sprite = engine::Sprite::whole(engine::loadTexture(uiPicturePath(file)), pixelsPerUnit);
  r->sortingOrder = order;
  return r;
}

// Sits at the parent's origin, so a layer given the same picture size and pixels per unit as the
// parent's own picture covers it exactly. Callers switch layers by activating them, so the
// starting state is passed in.
SceneObject* makeLayer(engine::World& world, SceneObject& parent, const std::string& name, const std::string& file,
                       float pixelsPerUnit, int order, bool active) {
  auto* layer = world.createObject(name, &parent);
  layer->setLocalPosition({0, 0, 0});
  addPicture(*layer, file, pixelsPerUnit, order);
  layer->setActive(active);
  return layer;
}

}  // namespace

std::string uiPicturePath(const std::string& fileName) { return engine::assetPath("ui/" + fileName); }

void addNineSlice(engine::World& world, SceneObject& parent, const std::string& file, Vec2 size, float marginPixels,
                  int order, engine::Color tint, const std::string& pieceName) {
  auto texture = engine::loadTexture(uiPicturePath(file));
  float tw = float(texture->width()), th = float(texture->height());
  // Small panels take smaller corners, so the rounding never overlaps.
  float m = std::min(marginPixels / PICTURE_PIXELS_PER_UNIT, std::min(size.x, size.y) / 2.5f);
  // Cuts the picture into three columns and three rows. With a 192-pixel picture and a margin of
  // 64, the columns start at 0, 64 and 128 and are 64 pixels wide each. The picture must be larger
  // than two margins both ways for the middle pieces to have any extent.
  const float srcX[3] = {0, marginPixels, tw - marginPixels};
  const float srcW[3] = {marginPixels, tw - 2 * marginPixels, marginPixels};
  const float srcY[3] = {0, marginPixels, th - marginPixels};  // from the picture's top
  const float srcH[3] = {marginPixels, th - 2 * marginPixels, marginPixels};
  // The stretched pieces reach a little under their neighbours, so no seam
  // opens between them whatever the rasteriser's rounding.
  constexpr float OVERLAP = 0.02f;
  const float dstW[3] = {m, std::max(size.x - 2 * m, 0.0f) + OVERLAP, m};
  const float dstH[3] = {m, std::max(size.y - 2 * m, 0.0f) + OVERLAP, m};
  // Corner centres lie half a corner inside the edge, so the outer edges meet `size` exactly: for
  // a width of 8 and m = 0.32 they are at -3.84 and 3.84. Row 0 is the top one, hence the positive
  // y first, matching srcY.
  const float centreX[3] = {-size.x / 2 + m / 2, 0, size.x / 2 - m / 2};
  const float centreY[3] = {size.y / 2 - m / 2, 0, -size.y / 2 + m / 2};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Piece 4 (row 1, column 1) is the middle. makeDialogButtonObject looks up "Panel4" to learn
      // a dialog's drawing order, so the default name and this numbering must stay in step with
      // it.
      auto* piece = world.createObject(pieceName + std::to_string(row * 3 + col), &parent);
      auto* r = piece->addComponent<engine::SpriteRenderer>();
      r->sprite.texture = texture;
      r->sprite.rect = {srcX[col], srcY[row], srcW[col], srcH[row]};
      r->sprite.pixelsPerUnit = PICTURE_PIXELS_PER_UNIT;
      r->sortingOrder = order;
      r->color = tint;
      Vec2 natural = r->sprite.size();
      piece->setLocalPosition({centreX[col], centreY[row], 0});
      // Scale is the wanted size over the unscaled size: a middle piece 0.32 units wide that must
      // span 7.38 is scaled by about 23. A piece without extent gets scale 0 instead of a division
      // by zero.
      piece->setLocalScale({natural.x > 0 ? dstW[col] / natural.x : 0, natural.y > 0 ? dstH[row] / natural.y : 0, 1});
    }
  }
}

engine::Camera* makeMainCamera(engine::World& world, float orthographicSize) {
  auto* o = world.createObject("Main Camera");
  o->setTag("MainCamera");
  o->setLocalPosition({0, 0, -10});
  auto* camera = o->addComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = orthographicSize;
  return camera;
}

engine::TextLabel* makeLabel(engine::World& world, const std::string& name, const std::string& text, Vec3 position,
                             float height, SceneObject* parent, int sortingOrder) {
  auto* o = world.createObject(name, parent);
  o->setLocalPosition(position);
  auto* label = o->addComponent<engine::TextLabel>();
  label->text = text;
  label->characterSize = height / LABEL_HEIGHT_PER_CHARACTER_SIZE;
  label->sortingOrder = sortingOrder;
  return label;
}

// The width alone sets the scale, and the height follows from the picture's proportions. A wide
// button of width 3 gets 480 / 3 = 160 pixels per unit and a height of 120 / 160 = 0.75. The width
// must not be zero, since it is a divisor.
SceneObject* makeButtonObject(engine::World& world, const ButtonOptions& options) {
  Look look = lookOf(options.look);
  float pixelsPerUnit = look.pixels.x / options.width;
  float height = look.pixels.y / pixelsPerUnit;

  auto* o = world.createObject(options.name, options.parent);
  o->setLocalPosition(options.position);
  addPicture(*o, look.normal, pixelsPerUnit, options.sortingOrder);
  auto* collider = o->addComponent<engine::BoxCollider2D>();
  // The pill or disc, without the shadow around it.
  collider->size = options.look == ButtonLook::Round ? Vec2{options.width * 0.82f, height * 0.82f}
                                                     : Vec2{options.width * 0.95f, height * 0.77f};

  // Both layers start hidden. Icon and label are drawn at +3, above the pressed (+1) and focused
  // (+2) pictures, so they stay visible when either layer shows.
  makeLayer(world, *o, "DownState", look.pressed, pixelsPerUnit, options.sortingOrder + 1, false);
  makeLayer(world, *o, "Highlighter", look.focused, pixelsPerUnit, options.sortingOrder + 2, false);
  if (!options.icon.empty()) {
    auto* icon = world.createObject("Icon", o);
    // Icons are 96 pixels drawn at about 60 % of the button.
    addPicture(*icon, options.icon, 96 / (options.width * 0.47f), options.sortingOrder + 3);
  }
  if (!options.label.empty()) {
    auto* label =
        makeLabel(world, "Text", options.label, {0, height * 0.05f, 0}, height * 0.42f, o, options.sortingOrder + 3);
    label->color = engine::Color::white();
    // A long label shrinks to stay on the pill.
    float room = options.width * 0.82f, wide = label->localSize().x;
    // Only ever shrinks: at width 3 the room is 2.46, so a label 3.28 wide is scaled by 0.75,
    // while a short one keeps its size.
    if (wide > room) label->characterSize *= room / wide;
  }
  return o;
}

// ToggleButton::onCreate finds these layers by the names "On" and "Off" unless they were set
// beforehand. "On" shows until SetIsOn picks a layer. `sortingOrder` is used as given, not added
// to the button's own, so it must already lie above the button's picture.
void addToggleIcons(SceneObject& button, const std::string& onIcon, const std::string& offIcon, int sortingOrder) {
  auto& world = button.world();
  float width = 1;
  if (auto* r = button.getComponent<engine::SpriteRenderer>()) width = r->sprite.size().x;
  // Makes a 96-pixel icon span 0.47 of the button's width, as in makeButtonObject; the width is
  // read back from the button's sprite, or taken as 1 when it has none.
  float ppu = 96 / (width * 0.47f);
  makeLayer(world, button, "On", onIcon, ppu, sortingOrder, true);
  makeLayer(world, button, "Off", offIcon, ppu, sortingOrder, false);
}

SceneObject* makeDialogObject(engine::World& world, const DialogOptions& options) {
  auto* o = world.createObject(options.name);
  o->setPosition(options.parkedPosition);
  if (options.dimBackground) {
    auto* veil = world.createObject("Backdrop", o);
    auto* r = veil->addComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::whole(engine::whiteTexture());
    r->color = {0, 0, 0, 0.45f};
    // One step below the panel, so the veil darkens what lies behind without covering the dialog
    // itself.
    r->sortingOrder = options.sortingOrder - 1;
    // Wider and taller than any view of the 14 : 10 design.
    Vec2 natural = r->sprite.size();
    if (natural.x > 0 && natural.y > 0) veil->setLocalScale({60 / natural.x, 40 / natural.y, 1});
  }
  // 64 of the picture's 192 pixels on each side keep the rounded corners whole.
  addNineSlice(world, *o, "dialog_panel.png", options.size, 64, options.sortingOrder);
  auto* text =
      makeLabel(world, "Text", options.text, {0, options.size.y * 0.22f, 0}, 0.42f, o, options.sortingOrder + 1);
  text->color = DARK_TEAL;
  return o;
}

engine::SceneObject* makeDialogButtonObject(engine::World& world, GenericDialogController& dialog,
                                            ButtonOptions options) {
  // Any parent the caller set is replaced, and so is the drawing order when the panel is found: a
  // panel at 100 puts the button at 110 and its label at 113, above the dialog's text at 101.
  // `options` is a copy, so the caller's stays unchanged.
  options.parent = &dialog.object();
  if (auto* panel = dialog.object().find("Panel4"))
    if (auto* r = panel->getComponent<engine::SpriteRenderer>()) options.sortingOrder = r->sortingOrder + 10;
  return makeButtonObject(world, options);
}

// With three buttons and `wrap`, the last links right to (2 + 1) % 3 = 0 and the first links left
// to (0 + 3 - 1) % 3 = 2; adding n first keeps the unsigned index from underflowing. A lone button
// is never linked to itself. Without `wrap` the outer links of the end buttons are left as they
// were, not cleared.
void linkRow(const std::vector<GenericButton*>& buttons, bool wrap) {
  size_t n = buttons.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 < n || (wrap && n > 1)) buttons[i]->tabbingRight = {buttons[(i + 1) % n]};
    if (i > 0 || (wrap && n > 1)) buttons[i]->tabbingLeft = {buttons[(i + n - 1) % n]};
  }
}

// Touches only the up and down links, so a grid can be built by calling this for its columns and
// linkRow for its rows, in either order. Each link it sets replaces the earlier list of neighbours
// in that direction.
void linkColumn(const std::vector<GenericButton*>& buttons, bool wrap) {
  size_t n = buttons.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 < n || (wrap && n > 1)) buttons[i]->tabbingDown = {buttons[(i + 1) % n]};
    if (i > 0 || (wrap && n > 1)) buttons[i]->tabbingUp = {buttons[(i + n - 1) % n]};
  }
}

}  // namespace ui_builders
