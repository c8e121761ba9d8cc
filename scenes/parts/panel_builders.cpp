// The panels' scene parts.
#include "scenes/parts/panel_builders.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "game/board/board_screen_controller.h"
#include "game/progression/game_screen_controller.h"
#include "game/ui/button_controller.h"
#include "game/ui/screens/help_board_controller.h"
#include "game/ui/screens/info_board_controller.h"
#include "game/ui/screens/options_board_controller.h"
#include "game/ui/screens/options_dialog_controller.h"
#include "game/ui/screens/tutorial_dialogs_controller.h"
#include "game/ui/slider_bar.h"
#include "game/ui/toggle_buttons.h"
#include "game/ui/ui_builders.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace panels {

namespace {

// Assembles the options, tutorial, help and info panels as object trees: a root with its
// controller, a panel picture, then captions, volume bars and buttons as children that report to a
// handler. Keyboard focus moves along one-way neighbour links that are set once the buttons exist.
// Sorting and drawing layers are applied last, by walking the finished tree, so a child added
// after that walk would miss them. buildGamePanels also hooks its results into the board and game
// screens, and hands over the in-game help board as a template instead of building it at once.
constexpr engine::Color TRACK_COLOR{0.80f, 0.85f, 0.84f, 1};
constexpr engine::Color CAPTION_COLOR{0.33f, 0.42f, 0.43f, 1};
constexpr float TRACK_HEIGHT = 0.16f;
constexpr float THUMB_SIZE = 0.62f;
constexpr float ROW_BUTTON_WIDTH = 3.2f;

// Base orders of the panel pictures. Texts and buttons are placed 1 to 14 above their base, so the
// gaps between the bases keep one panel's contents from mixing with the next: options buttons
// start at 410, well below the tutorial's 450.
constexpr int OPTIONS_ORDER = 400;
constexpr int TUTORIAL_ORDER = 450;
constexpr int HELP_ORDER = 600;
constexpr int BOARD_ORDER = 100;

// Panels draw above the board's tiles, on a sorting layer of their own.
void putOnPanelSortingLayer(SceneObject& o) {
  // An object can carry several renderers, so they are fetched as a list. The walk reaches only
  // children that exist at the time of the call.
  for (auto* r : o.getComponents<engine::Renderer>()) r->setSortingLayerName(PANEL_SORTING_LAYER);
  for (SceneObject* child : o.children()) putOnPanelSortingLayer(*child);
}

// This layer decides which camera draws the object, while the sorting layer above decides what is
// drawn over what. The in-game options dialog and tutorial need both; the help board and the
// title's boards keep the drawing layer they were created with.
void putOnLayer(SceneObject& o, int layer) {
  o.setLayer(layer);
  for (SceneObject* child : o.children()) putOnLayer(*child, layer);
}

// The panel picture (and the veil, when asked) as children of `root`.
void addPanel(engine::World& w, SceneObject& root, Vec2 size, int order, bool dim, const std::string& title,
              float z = 0) {
  SceneObject* panel = ui_builders::makeDialogObject(
      w, {.name = "DialogBackground", .size = size, .text = title, .sortingOrder = order, .dimBackground = dim});
  // The panel is made as an object of its own and then moved under `root`, so its place is set
  // again, relative to the new parent.
  panel->setParent(&root, false);
  panel->setLocalPosition({0, 0, z});
  // Found only when `dim` asked for it, so undimmed panels get no tap catcher either.
  if (SceneObject* veil = panel->find("Backdrop")) {
    // Tall enough for any window, short enough to stay out of view while
    // its dialog waits parked above.
    Vec3 s = veil->localScale();
    veil->setLocalScale({s.x, s.y * 0.65f, 1});
    // It catches the taps meant for what lies behind the panel.
    auto* catcher = veil->addComponent<engine::BoxCollider2D>();
    // The picture's unscaled size is enough, because the veil's own scale stretches the collider
    // together with the picture.
    if (auto* picture = veil->getComponent<engine::SpriteRenderer>()) catcher->size = picture->sprite.size();
  }
  if (SceneObject* text = panel->find("Text")) {
    // Moves the dialog's text up to serve as a title, 0.62 below the top edge: at a height of 6.8
    // that is y = 3.4 - 0.62 = 2.78.
    text->setLocalPosition({0, size.y / 2 - 0.62f, 0});
    if (auto* label = text->getComponent<engine::TextLabel>()) label->characterSize *= 1.3f;
  }
}

engine::TextLabel* caption(engine::World& w, SceneObject& parent, const std::string& name, const std::string& text,
                           Vec3 at, float height, int order, engine::Color color = CAPTION_COLOR) {
  auto* label = ui_builders::makeLabel(w, name, text, at, height, &parent, order);
  label->color = color;
  return label;
}

// With this anchor `at` is the left end of the text, not its middle, so a caption given the same x
// as a volume bar starts flush with it.
engine::TextLabel* leftCaption(engine::World& w, SceneObject& parent, const std::string& name, const std::string& text,
                               Vec3 at, float height, int order) {
  auto* label = caption(w, parent, name, text, at, height, order);
  label->anchor = engine::TextAnchor::MiddleLeft;
  label->alignment = engine::TextAlign::Left;
  return label;
}

template <class Button>
Button* wideButton(engine::World& w, SceneObject& parent, const char* name, const std::string& label, Vec3 at,
                   IButtonHandler* handler, int order, float width = ROW_BUTTON_WIDTH) {
  auto* b = ui_builders::makeButton<Button>(
      w, {.name = name, .position = at, .parent = &parent, .label = label, .width = width, .sortingOrder = order});
  // A null handler leaves the button's own setting untouched; the title's "Back" button relies on
  // this.
  if (handler) b->mButtonHandler = handler;
  return b;
}

template <class Toggle>
Toggle* roundToggle(engine::World& w, SceneObject& parent, const char* name, Vec3 at, const char* onIcon,
                    const char* offIcon, IButtonHandler* handler, int order) {
  SceneObject* o = ui_builders::makeButtonObject(w, {.name = name,
                                                     .position = at,
                                                     .parent = &parent,
                                                     .look = ui_builders::ButtonLook::Round,
                                                     .width = 0.95f,
                                                     .sortingOrder = order});
  // The icons go four orders above the button's base order, so that the round button picture does
  // not cover them.
  ui_builders::addToggleIcons(*o, onIcon, offIcon, order + 4);
  auto* toggle = o->addComponent<Toggle>();
  toggle->mButtonHandler = handler;
  return toggle;
}

engine::SpriteRenderer* addFlatSprite(SceneObject& o, engine::Color color, int order) {
  auto* r = o.addComponent<engine::SpriteRenderer>();
  const engine::TextureRef white = engine::whiteTexture();
  // Using the texture's width as pixels per unit makes the sprite one unit wide, whatever the
  // texture's size. The object's x scale is then directly its length in world units, which the
  // track and the fill depend on.
  r->sprite = engine::Sprite::whole(white, static_cast<float>(white->width()));
  r->sprite.pivot = {0, 0.5f};  // grows from the left end
  r->color = color;
  r->sortingOrder = order;
  return r;
}

// A volume bar: the object sits at the bar's left end and its collider spans
// the bar, as the slider reads the pointer against them. The fill and the
// percent read-out follow the value through the slider's animation hook, so
// the thumb rides along; the navigator's focus ring sits on the thumb.
SliderFocusButton* volumeSlider(engine::World& w, SceneObject& parent, const char* name, const char* message,
                                Vec3 leftEnd, float width, IButtonHandler* board, int order) {
  SceneObject* o = w.createObject(name, &parent);
  o->setLocalPosition(leftEnd);
  auto* collider = o->addComponent<engine::BoxCollider2D>();
  // As high as the thumb, not as the thin track, so the bar is easy to hit. The offset of half the
  // width moves the box from centred on the object to starting at it: for a width of 4.4 it covers
  // x from 0 to 4.4.
  collider->size = {width, THUMB_SIZE};
  collider->offset = {width / 2, 0};

  SceneObject* track = w.createObject("Track", o);
  addFlatSprite(*track, TRACK_COLOR, order);
  track->setLocalScale({width, TRACK_HEIGHT, 1});
  SceneObject* fill = w.createObject("Fill", o);
  addFlatSprite(*fill, ui_builders::TEAL, order + 1);
  // Starts empty, in step with the "0%" label below, until the slider first samples its animation.
  fill->setLocalScale({0, TRACK_HEIGHT, 1});

  SceneObject* thumb = w.createObject("Thumb", o);
  thumb->setLocalPosition({0, 0, -0.2f});
  // About 169 pixels per unit. A picture 128 pixels wide comes out 0.756 units wide, and 82% of
  // that is THUMB_SIZE, the side of the thumb's collider. The focus ring uses the same scale so
  // that it fits around the disc.
  const float ppu = 128 / (THUMB_SIZE / 0.82f);
  auto* disc = thumb->addComponent<engine::SpriteRenderer>();
  disc->sprite = engine::Sprite::whole(engine::loadTexture(ui_builders::uiPicturePath("round_button_normal.png")), ppu);
  disc->sortingOrder = order + 2;
  thumb->addComponent<engine::BoxCollider2D>()->size = {THUMB_SIZE, THUMB_SIZE};
  SceneObject* ring = w.createObject("Highlighter", thumb);
  auto* ringPicture = ring->addComponent<engine::SpriteRenderer>();
  ringPicture->sprite =
      engine::Sprite::whole(engine::loadTexture(ui_builders::uiPicturePath("round_button_focused.png")), ppu);
  ringPicture->sortingOrder = order + 3;

  auto* percent = leftCaption(w, *o, "Percent", "0%", {width + 0.45f, 0, 0}, 0.3f, order + 1);
  percent->color = ui_builders::DARK_TEAL;

  auto* slider = o->addComponent<SliderBar>();
  slider->thumb = thumb;
  slider->messageToSend = message;
  slider->animationName = "VolumeFill";
  slider->animationClipLength = 1;
  // The slider calls this with a time on a clip of length 1 that runs from full to empty, so the
  // share is one minus the time: 0.25 gives 0.75, a fill 3.3 units long on a bar of 4.4, and
  // "75%". The weak handles let the function outlive the fill and the label; whichever is gone is
  // skipped.
  slider->sampleAnimation = [fillHandle = fill->handle(), labelHandle = engine::Weak<engine::TextLabel>(percent),
                             width](float time) {
    // Clamped so that a time slightly outside the clip can neither turn the fill inside out nor
    // push it past the end of the track.
    const float share = std::clamp(1 - time, 0.0f, 1.0f);
    if (SceneObject* f = fillHandle.get()) f->setLocalScale({width * share, TRACK_HEIGHT, 1});
    if (engine::TextLabel* l = labelHandle.get()) l->text = std::to_string(std::lround(share * 100)) + "%";
  };

  // The slider handles the value, and this second component on the same object makes the bar a
  // stop for keyboard focus. It is what callers get back, since the neighbour links are made
  // between buttons. `board` is whichever handler the caller chose: the dialog in a game, the
  // options board on the title.
  auto* focus = o->addComponent<SliderFocusButton>();
  focus->mButtonHandler = board;
  return focus;
}

// Replaces the neighbours in one direction; the member pointer picks which list. Nothing is linked
// back, so a two-way step takes two calls. Several targets may be given for places where
// alternative buttons share a spot. The lists hold weak references and do not keep a button alive.
void link(GenericButton* from, std::vector<engine::Weak<GenericButton>> GenericButton::*direction,
          std::initializer_list<GenericButton*> to) {
  auto& list = from->*direction;
  list.clear();
  for (GenericButton* b : to) list.emplace_back(b);
}

// ---------------------------------------------------------------- help content

const char* const HELP_TEXT =
    "Take the tiles away in matching pairs until\n"
    "the board is empty. A tile is free when no tile\n"
    "lies on it and its left or right side is open.\n"
    "Choose a free tile, then a second free tile\n"
    "with the same face.\n"
    "\n"
    "Every board is dealt so that it can be cleared.\n"
    "When you are stuck, a hint shows a pair, the eye\n"
    "marks the free tiles, a shuffle deals the rest anew\n"
    "and the curved arrow takes your last pair back.\n"
    "Each aid and each undo adds a little to your time.";

// The keys, in two columns: what to press, and what it does.
const char* const HELP_KEYS_LEFT =
    "Arrows, D-pad or stick: move the ring\n"
    "Enter or A: take the tile in the ring\n"
    "Tab or a shoulder button: the side bar\n"
    "Esc or B: put the tile down, then options";
// Keep the same number of lines as the left column: both are anchored at their middle on the same
// y, so an extra line in one would shift its rows against the other's. The escape is a true minus
// sign, which the label's font has to contain.
const char* const HELP_KEYS_RIGHT =
    "H hint   S shuffle   M movable tiles\n"
    "P, Space or Start: pause   + / \u2212 zoom\n"
    "Ctrl+Z or Backspace: undo   Ctrl+Y: redo\n"
    "Gamepad X: undo   Ctrl+Shift+Z: redo";

// A picture of assets/ui on the help board, `width` world units wide.
void helpPicture(engine::World& w, SceneObject& root, const char* name, const char* file, Vec3 at, float width,
                 int order) {
  SceneObject* o = w.createObject(name, &root);
  o->setLocalPosition(at);
  auto* picture = o->addComponent<engine::SpriteRenderer>();
  const engine::TextureRef texture = engine::loadTexture(ui_builders::uiPicturePath(file));
  // Pixels per unit are derived from the real picture, so its size in pixels does not matter: 440
  // pixels shown 2.2 units wide give 200. If the texture did not load, the fixed 100 avoids
  // reading through a null reference.
  picture->sprite = engine::Sprite::whole(texture, texture ? static_cast<float>(texture->width()) / width : 100.0f);
  picture->sortingOrder = order;
}

// The help board's texts and buttons on `root`, at depth z (the in-game
// board is drawn by the main camera, in front of the tiles).
HelpBoardController* fillHelpBoard(engine::World& w, SceneObject& root, bool withAcknowledgements, float z,
                                   const char* closeLabel) {
  // `withAcknowledgements` stands for "on the title": it adds the "Thanks" button, narrows the row
  // to make room for it and leaves out the veil. Texts sit 0.05 and buttons 0.1 nearer the camera
  // than `z`, so the whole board can be moved in depth by that one value.
  auto* board = root.addComponent<HelpBoardController>();
  const Vec2 size{11.2f, 7.6f};
  // A veil only in a game: on the title the board waits parked near the
  // view, where a veil would dim the menu.
  addPanel(w, root, size, HELP_ORDER, !withAcknowledgements, "How to play", z);
  // The rules on the left, a free and a blocked tile drawn on the right, the
  // keys along the bottom.
  auto* body =
      caption(w, root, "HelpText", HELP_TEXT, {-5.1f, 1.0f, z - 0.05f}, 0.27f, HELP_ORDER + 1, ui_builders::DARK_TEAL);
  // Left-anchored, so -5.1 is the edge of the text, half a unit inside the panel's left side at
  // -5.6.
  body->anchor = engine::TextAnchor::MiddleLeft;
  body->alignment = engine::TextAlign::Left;
  helpPicture(w, root, "FreeTilePicture", "help_free_tile.png", {2.7f, 2.15f, z - 0.05f}, 2.2f, HELP_ORDER + 1);
  caption(w, root, "FreeTileCaption", "Free: nothing on it, a side open", {2.7f, 1.17f, z - 0.05f}, 0.22f,
          HELP_ORDER + 1, ui_builders::DARK_TEAL);
  helpPicture(w, root, "BlockedTilePicture", "help_blocked_tile.png", {2.7f, 0.0f, z - 0.05f}, 3.2f, HELP_ORDER + 1);
  caption(w, root, "BlockedTileCaption", "Blocked: a tile on it, or both sides shut", {2.7f, -0.98f, z - 0.05f}, 0.22f,
          HELP_ORDER + 1, ui_builders::DARK_TEAL);
  for (const auto& [name, text, x] :
       {std::tuple{"HelpKeysLeft", HELP_KEYS_LEFT, -5.1f}, std::tuple{"HelpKeysRight", HELP_KEYS_RIGHT, 0.5f}}) {
    auto* keys = caption(w, root, name, text, {x, -1.85f, z - 0.05f}, 0.22f, HELP_ORDER + 1, ui_builders::DARK_TEAL);
    keys->anchor = engine::TextAnchor::MiddleLeft;
    keys->alignment = engine::TextAlign::Left;
  }

  const int order = HELP_ORDER + 10;
  std::vector<GenericButton*> row;
  const float y = -size.y / 2 + 0.85f, width = withAcknowledgements ? 2.3f : 2.5f;
  const int count = withAcknowledgements ? 4 : 3;
  // Centres the row on x = 0. Four buttons of 2.3 with gaps of 0.15 step by 2.45 and start at
  // -3.675; three of 2.5 step by 2.65 and start at -2.65. `count` has to match the number of
  // buttons made below, or the row sits off centre.
  float x = -(count - 1) * (width + 0.15f) / 2;
  // Hands out the next place and moves on, so the buttons stand from left to right in the order
  // they are created.
  auto next = [&] {
    float at = x;
    x += width + 0.15f;
    return Vec3{at, y, z - 0.1f};
  };
  if (withAcknowledgements)
    row.push_back(wideButton<RubberButton>(w, root, "AcknowledgementsButton", "Thanks", next(), board, order, width));
  row.push_back(
      wideButton<RubberButton>(w, root, "PrivacyPolicyButton", "Privacy policy", next(), board, order, width));
  row.push_back(wideButton<RubberButton>(w, root, "GDPRButton", "Ad choices", next(), board, order, width));
  GenericButton* close =
      wideButton<RubberButton>(w, root, "CloseHelpDialogButton", closeLabel, next(), board, order, width);
  row.push_back(close);
  // Linked after the last button is in, because the first one is present only on the title and the
  // neighbours follow from the finished row.
  ui_builders::linkRow(row, true);
  // The navigator and the board each hold their own idea of the focused button, so both have to be
  // given the same one.
  root.addComponent<ButtonController>()->activeButton = close;
  board->activeButton = close;
  putOnPanelSortingLayer(root);
  return board;
}

}  // namespace

// ---------------------------------------------------------------- game scene

GamePanels buildGamePanels(engine::World& w, const GamePanelsOptions& options) {
  GamePanels parts;

  // ---- options dialog: switches, volumes, restart, quit, resume ----
  const Vec2 size{8.8f, 6.8f};
  SceneObject* root = w.createObject("OptionsDialog");
  // Parked above the view; it slides in (a slide needs no camera to place it).
  root->setPosition({0, 20, options.z});
  // Two controllers share this root: the dialog slides the panel and answers the buttons, while
  // the board deals with the volume settings.
  auto* dialog = root->addComponent<OptionsDialogController>();
  dialog->useSlidingAnimation = true;
  auto* board = root->addComponent<OptionsBoardController>();
  addPanel(w, *root, size, OPTIONS_ORDER, true, "Options");
  parts.optionsDialog = dialog;
  parts.optionsBoard = board;

  const int order = OPTIONS_ORDER + 10;
  // Each row fits inside the panel's half width of 4.4: the toggle, 0.95 wide, ends near -2.93,
  // the bar runs from -2.55 to 1.85 and the percentage starts at 2.3.
  const float left = -2.55f, width = 4.4f, toggleX = -3.4f;
  leftCaption(w, *root, "SoundCaption", "Sound effects", {left, 1.62f, -0.05f}, 0.3f, order);
  auto* sound = roundToggle<SoundToggleButton>(w, *root, "SoundToggle", {toggleX, 1.12f, -0.1f}, "icon_sound_on.png",
                                               "icon_sound_off.png", dialog, order);
  // The bars answer to the dialog, which hands their key steps to the board.
  auto* soundVolume =
      volumeSlider(w, *root, "SoundVolume", "OnSoundVolumeChanged", {left, 1.12f, -0.1f}, width, dialog, order);
  leftCaption(w, *root, "MusicCaption", "Music", {left, 0.42f, -0.05f}, 0.3f, order);
  auto* music = roundToggle<MusicToggleButton>(w, *root, "MusicToggle", {toggleX, -0.08f, -0.1f}, "icon_music_on.png",
                                               "icon_music_off.png", dialog, order);
  auto* musicVolume =
      volumeSlider(w, *root, "MusicVolume", "OnMusicVolumeChanged", {left, -0.08f, -0.1f}, width, dialog, order);
  auto* restart =
      wideButton<RubberButton>(w, *root, "RestartButton", "Restart", {-1.75f, -1.45f, -0.1f}, dialog, order);
  auto* quit = wideButton<RubberButton>(w, *root, "QuitButton", "Quit to title", {1.75f, -1.45f, -0.1f}, dialog, order);
  auto* close = wideButton<RubberButton>(w, *root, "CloseButton", "Resume", {0, -2.5f, -0.1f}, dialog, order, 3.4f);

  // Focus map: toggles on the left, bars to their right, then restart and quit, then resume at the
  // bottom. The top row gets no upward neighbour. The bars get no neighbour to the right, as left
  // and right also change their value.
  link(sound, &GenericButton::tabbingDown, {music});
  link(sound, &GenericButton::tabbingRight, {soundVolume});
  link(soundVolume, &GenericButton::tabbingDown, {musicVolume});
  link(soundVolume, &GenericButton::tabbingLeft, {sound});  // left past silence
  link(musicVolume, &GenericButton::tabbingLeft, {music});
  link(music, &GenericButton::tabbingUp, {sound});
  link(music, &GenericButton::tabbingDown, {restart});
  link(music, &GenericButton::tabbingRight, {musicVolume});
  link(musicVolume, &GenericButton::tabbingUp, {soundVolume});
  link(musicVolume, &GenericButton::tabbingDown, {restart});
  ui_builders::linkRow({restart, quit});
  for (GenericButton* b : {static_cast<GenericButton*>(restart), static_cast<GenericButton*>(quit)}) {
    // Both lead up to the music bar, although the music toggle leads down to restart as well, so
    // going down from the toggle and up again ends on the bar.
    link(b, &GenericButton::tabbingUp, {musicVolume});
    link(b, &GenericButton::tabbingDown, {close});
  }
  // Up from resume goes to restart, also when the focus came down from quit.
  link(close, &GenericButton::tabbingUp, {restart});
  auto* navigator = root->addComponent<ButtonController>();
  // Focus rests on "Resume", so confirming without moving first neither restarts nor quits the
  // game.
  navigator->activeButton = close;
  navigator->backButton = close;
  dialog->activeButton = close;
  // Both walks come after the last child of the dialog has been made; a button added below them
  // would draw on the wrong layer or through the wrong camera.
  putOnPanelSortingLayer(*root);
  putOnLayer(*root, options.drawingLayer);

  // ---- tutorial: one page at a time over a shared background ----
  SceneObject* tutorialRoot = w.createObject("TutorialDialog");
  tutorialRoot->setPosition({0, 0, options.z});
  // Taps anywhere count, not only on the panel.
  tutorialRoot->addComponent<engine::BoxCollider2D>()->size = {60, 40};
  auto* tutorial = tutorialRoot->addComponent<TutorialDialogsController>();
  parts.tutorial = tutorial;
  const Vec2 tutorialSize{8.6f, 5.6f};
  addPanel(w, *tutorialRoot, tutorialSize, TUTORIAL_ORDER, true, "");
  const int tutorialOrder = TUTORIAL_ORDER + 10;
  // A button type of its own, unlike its plain neighbour, but it still reports to the tutorial as
  // its handler.
  auto* optionsButton = wideButton<OptionsButton>(w, *tutorialRoot, "OptionsButton", "Options", {-1.75f, -1.9f, -0.1f},
                                                  tutorial, tutorialOrder);
  auto* gotIt = wideButton<RubberButton>(w, *tutorialRoot, "CloseButton", "Got it", {1.75f, -1.9f, -0.1f}, tutorial,
                                         tutorialOrder);
  ui_builders::linkRow({optionsButton, gotIt}, true);

  struct Page {
    const char* name;
    const char* title;
    const char* touch;
    const char* keys;
  };
  // Each page has its words twice, once for touch and once for keys or a gamepad. The page name
  // comes from a constant and becomes the object's name, by which the page can be found. A new
  // page needs just another entry here, with lines broken by hand to fit the panel.
  const Page pages[] = {
      {TUTORIAL_PAGE_MATCHING, "Matching tiles",
       "Tap two free tiles with the same face\nto take them away. A tile is free when\nnothing lies on it and its left "
       "or right\nside is open.",
       "Move with the arrows and press OK on two\nfree tiles with the same face to take them\naway. A tile is free "
       "when nothing lies on it\nand its left or right side is open."},
      {TUTORIAL_PAGE_AIDS, "Hints and shuffles",
       "Stuck? The bulb shows a pair, the eye marks\nthe free tiles and the arrows deal the rest\nanew. Each aid adds "
       "a little to your time.",
       "Stuck? Pick the bulb for a pair, the eye to\nmark the free tiles or the arrows to deal the\nrest anew. Each "
       "aid adds a little to your time."},
  };
  for (const Page& page : pages) {
    SceneObject* p = w.createObject(page.name, tutorialRoot);
    p->setLocalPosition({0, 0, -0.05f});
    caption(w, *p, "Title", page.title, {0, 1.95f, 0}, 0.5f, tutorialOrder, ui_builders::DARK_TEAL);
    // The two wordings lie at the same spot under separate parents, and the pages themselves
    // overlap too. None is switched off here, so one page and one wording have to be chosen before
    // the dialog is shown.
    SceneObject* touch = w.createObject("NonTV", p);
    caption(w, *touch, "Text", page.touch, {0, 0.25f, 0}, 0.32f, tutorialOrder, CAPTION_COLOR);
    SceneObject* keys = w.createObject("TV", p);
    caption(w, *keys, "Text", page.keys, {0, 0.25f, 0}, 0.32f, tutorialOrder, CAPTION_COLOR);
  }
  tutorialRoot->addComponent<ButtonController>()->activeButton = gotIt;
  tutorial->activeButton = gotIt;
  putOnPanelSortingLayer(*tutorialRoot);
  putOnLayer(*tutorialRoot, options.drawingLayer);

  // ---- wiring to the board and the game screen ----
  BoardScreenController* boardScreen = options.board ? options.board : w.findFirst<BoardScreenController>(true);
  // Screens passed in the options win over a search of the scene. If neither yields one, the
  // panels are still built and returned but stay unconnected, so the board and game screens should
  // exist before this function runs.
  if (boardScreen) boardScreen->optionsDialog = dialog;
  GameScreenController* screen = options.gameScreen ? options.gameScreen : w.findFirst<GameScreenController>(true);
  if (screen) {
    // A recipe, not a built board: the objects come into being when the template is run on a root.
    screen->helpBoard = helpBoardTemplate();
    // The game screen makes the help board, so the side bar's help button
    // answers to it (the board's own answer, hiding the options dialog, has
    // nothing to do: the dialog's veil keeps the side bar from being tapped).
    for (SceneObject* o : w.findAllNamed("HelpButton", true))
      if (auto* button = o->getComponent<GenericButton>()) button->mButtonHandler = screen;
  }
  return parts;
}

// The function captures nothing and takes the world from the root it is given, so the template can
// be kept and run after this call has returned. Without acknowledgements it yields three buttons
// and a veil, with the text at z -100.05 and the buttons at -100.1.
engine::Template helpBoardTemplate() {
  return {"HelpBoard", [](SceneObject& root) {
            // In front of every tile as the main camera sees them.
            fillHelpBoard(root.world(), root, false, -100, "Back to game");
          }};
}

// ---------------------------------------------------------------- title scene

OptionsBoardController* buildTitleOptionsBoard(engine::World& w, Vec3 parkedPosition) {
  SceneObject* root = w.createObject("OptionsBoard");
  root->setPosition(parkedPosition);
  auto* board = root->addComponent<OptionsBoardController>();
  const Vec2 size{8.8f, 7.0f};
  addPanel(w, *root, size, BOARD_ORDER, false, "Options");
  const int order = BOARD_ORDER + 10;
  // The bar runs from -2.8 to 2.2. With no toggles beside it, it is longer than the 4.4 of the
  // in-game dialog.
  const float left = -2.8f, width = 5.0f;
  leftCaption(w, *root, "SoundCaption", "Sound effects", {left, 1.75f, -0.05f}, 0.3f, order);
  // The board is the handler here, with no dialog in between as there is in a game.
  auto* soundVolume =
      volumeSlider(w, *root, "SoundVolume", "OnSoundVolumeChanged", {left, 1.25f, -0.1f}, width, board, order);
  leftCaption(w, *root, "MusicCaption", "Music", {left, 0.55f, -0.05f}, 0.3f, order);
  auto* musicVolume =
      volumeSlider(w, *root, "MusicVolume", "OnMusicVolumeChanged", {left, 0.05f, -0.1f}, width, board, order);

  // Reset and privacy on the title; restart and quit in their place during a game.
  SceneObject* reset = w.createObject("ResetGame", root);
  // Reset sits under a parent of its own, which can be switched without touching its neighbours.
  // It shares its place with restart, and privacy shares its place with quit, so one button of
  // each pair has to be hidden.
  auto* resetButton =
      wideButton<RubberButton>(w, *reset, "ResetGameButton", "Reset progress", {-1.75f, -1.3f, -0.1f}, board, order);
  auto* privacy = wideButton<RubberButton>(w, *root, "GDPRButton", "Ad choices", {1.75f, -1.3f, -0.1f}, board, order);
  auto* restart = wideButton<RubberButton>(w, *root, "RestartButton", "Restart", {-1.75f, -1.3f, -0.1f}, board, order);
  auto* quit = wideButton<RubberButton>(w, *root, "QuitButton", "Quit to title", {1.75f, -1.3f, -0.1f}, board, order);
  // The title screen takes this one (the "ScreenController" object's handler).
  auto* back =
      wideButton<RubberButton>(w, *root, "CloseOptionsDialogButton", "Back", {0, -2.45f, -0.1f}, nullptr, order, 3.4f);

  link(soundVolume, &GenericButton::tabbingDown, {musicVolume});
  link(musicVolume, &GenericButton::tabbingUp, {soundVolume});
  // Both buttons that share the place below are listed, so the link holds whichever of them is in
  // use; the way up from "Back" does the same.
  link(musicVolume, &GenericButton::tabbingDown, {resetButton, restart});
  ui_builders::linkRow({resetButton, privacy});
  // The two pairs are linked as separate rows, so moving sideways does not lead from a title
  // button to one meant for a game.
  ui_builders::linkRow({restart, quit});
  for (GenericButton* b : {static_cast<GenericButton*>(resetButton), static_cast<GenericButton*>(privacy),
                           static_cast<GenericButton*>(restart), static_cast<GenericButton*>(quit)}) {
    link(b, &GenericButton::tabbingUp, {musicVolume});
    link(b, &GenericButton::tabbingDown, {back});
  }
  link(back, &GenericButton::tabbingUp, {resetButton, restart});
  auto* navigator = root->addComponent<ButtonController>();
  navigator->activeButton = back;
  navigator->backButton = back;
  board->activeButton = back;
  putOnPanelSortingLayer(*root);
  return board;
}

// At depth 0, with the "Thanks" button and without the veil; everything else is the same board as
// in a game.
HelpBoardController* buildTitleHelpBoard(engine::World& w, Vec3 parkedPosition) {
  SceneObject* root = w.createObject("HelpBoard");
  root->setPosition(parkedPosition);
  return fillHelpBoard(w, *root, true, 0, "Back");
}

InfoBoardController* buildInfoBoard(engine::World& w, Vec3 parkedPosition) {
  SceneObject* root = w.createObject("InfoBoard");
  root->setPosition(parkedPosition);
  auto* board = root->addComponent<InfoBoardController>();
  const Vec2 size{8.4f, 6.4f};
  addPanel(w, *root, size, BOARD_ORDER, false, "");
  SceneObject* logo = w.createObject("Logo", root);
  logo->setLocalPosition({0, 1.75f, -0.05f});
  auto* picture = logo->addComponent<engine::SpriteRenderer>();
  // Fixes the scale at about 165 pixels per unit, which makes a picture 760 pixels wide 4.6 units
  // wide. The texture's real width is not read, so a logo with another pixel width would change
  // size on screen.
  picture->sprite = engine::Sprite::whole(engine::loadTexture(ui_builders::uiPicturePath("logo.png")), 760 / 4.6f);
  picture->sortingOrder = BOARD_ORDER + 1;
  caption(
      w, *root, "InfoText",
      "A calm game of matching pairs.\nClear each board at your own pace,\nbeat your best times and try every layout.",
      {0, -0.2f, -0.05f}, 0.32f, BOARD_ORDER + 1, ui_builders::DARK_TEAL);
  auto* home =
      wideButton<RubberButton>(w, *root, "HomeButton", "Back", {0, -2.2f, -0.1f}, board, BOARD_ORDER + 10, 3.4f);
  auto* navigator = root->addComponent<ButtonController>();
  // The one button serves as focus and as back button, so no neighbour links are needed.
  navigator->activeButton = home;
  navigator->backButton = home;
  board->activeButton = home;
  putOnPanelSortingLayer(*root);
  return board;
}

}  // namespace panels
