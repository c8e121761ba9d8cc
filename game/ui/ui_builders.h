// Scene-building helpers for the interface: the main camera, buttons of every
// kind (picture, collider, "DownState" and "Highlighter" layers, "Text"
// label), dialogs on a nine-slice panel, and the neighbour links the
// navigator walks. Scene builders call these so every screen looks and
// behaves alike. Owned by the UI framework.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/world.h"
#include "game/ui/generic_button.h"

namespace engine {
class Camera;
class TextLabel;
}  // namespace engine

class GenericDialogController;

namespace ui_builders {

// The interface's colours.
inline constexpr engine::Color TEAL{0x2b / 255.0f, 0x6f / 255.0f, 0x78 / 255.0f};
inline constexpr engine::Color DARK_TEAL{0x1e / 255.0f, 0x52 / 255.0f, 0x59 / 255.0f};
inline constexpr engine::Color PANEL_WHITE{0xf8 / 255.0f, 0xf5 / 255.0f, 0xef / 255.0f};

// A picture of assets/ui by file name.
std::string uiPicturePath(const std::string& fileName);

// Nine pieces of an interface picture laid over `size` (world units) on
// `parent`: the corners keep their size (`marginPixels` of the picture on each
// side), the edges stretch along their length and the middle both ways. The
// pieces are children of `parent` named `pieceName` 0 to 8, row by row.
void addNineSlice(engine::World& world, engine::SceneObject& parent, const std::string& file, engine::Vec2 size,
                  float marginPixels, int order, engine::Color tint = engine::Color::white(),
                  const std::string& pieceName = "Panel");

// An orthographic camera tagged "MainCamera" looking along +z from z = -10;
// orthographic size 5 shows the 10 units of the design height.
engine::Camera* makeMainCamera(engine::World& world, float orthographicSize = 5);

enum class ButtonLook {
  Wide,   // the pill with a text label
  Round,  // the side-bar disc with an icon
};

struct ButtonOptions {
  std::string name{};
  // Local to the parent when there is one.
  engine::Vec3 position{};
  engine::SceneObject* parent = nullptr;
  std::string label{};  // the "Text" child's text; no label child when empty
  ButtonLook look = ButtonLook::Wide;
  std::string icon{};  // a picture of assets/ui drawn on the button
  float width = 3.0f;  // world units; the height follows the picture
  // Drawing order of the button's picture; its layers and label draw above it.
  int sortingOrder = 10;
};

// The scene object of a button, without its behaviour.
engine::SceneObject* makeButtonObject(engine::World& world, const ButtonOptions& options);

// A button object with a button behaviour of kind `Button`, its label set.
template <class Button>
Button* makeButton(engine::World& world, const ButtonOptions& options) {
  auto* button = makeButtonObject(world, options)->addComponent<Button>();
  button->mLabel = options.label;
  return button;
}

// A toggle's "On" and "Off" layers, each showing an icon over the button.
void addToggleIcons(engine::SceneObject& button, const std::string& onIcon, const std::string& offIcon,
                    int sortingOrder);

struct DialogOptions {
  std::string name{};
  // World position where the dialog waits while hidden.
  engine::Vec3 parkedPosition{};
  engine::Vec2 size{8, 5};
  std::string text{};  // the "Text" child
  // Drawing order of the panel; the dialog's buttons should draw above it.
  int sortingOrder = 100;
  // A dark veil over everything behind the dialog. Meant for dialogs that
  // hide by switching off (not sliding): a parked sliding dialog, still
  // active just outside the view, would lay its veil over the view.
  bool dimBackground = false;
};

// A dialog's scene object: a nine-slice panel (over a "Backdrop" veil) and a
// "Text" label.
engine::SceneObject* makeDialogObject(engine::World& world, const DialogOptions& options);

template <class Dialog>
Dialog* makeDialog(engine::World& world, const DialogOptions& options, bool useSlidingAnimation) {
  auto* dialog = makeDialogObject(world, options)->addComponent<Dialog>();
  dialog->useSlidingAnimation = useSlidingAnimation;
  return dialog;
}

// A button on a dialog: a child of the dialog's object, drawn above its
// panel and handled by the dialog unless a handler is set afterwards.
engine::SceneObject* makeDialogButtonObject(engine::World& world, GenericDialogController& dialog,
                                            ButtonOptions options);
template <class Button>
Button* makeDialogButton(engine::World& world, GenericDialogController& dialog, const ButtonOptions& options) {
  auto* button = makeDialogButtonObject(world, dialog, options)->addComponent<Button>();
  button->mLabel = options.label;
  button->mButtonHandler = &dialog;
  return button;
}

// A plain text label object.
engine::TextLabel* makeLabel(engine::World& world, const std::string& name, const std::string& text,
                             engine::Vec3 position, float height, engine::SceneObject* parent = nullptr,
                             int sortingOrder = 10);

// Neighbours for the navigator: a row links left and right, a column up and
// down; `wrap` links the ends to each other.
void linkRow(const std::vector<GenericButton*>& buttons, bool wrap = false);
void linkColumn(const std::vector<GenericButton*>& buttons, bool wrap = false);

}  // namespace ui_builders
