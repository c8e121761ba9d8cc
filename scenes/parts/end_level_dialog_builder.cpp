// Builds the end-of-level dialog from the interface's pieces.
#include "scenes/parts/end_level_dialog_builder.h"

#include <functional>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "game/audio/sound_setup.h"
#include "game/progression/end_level_dialog_controller.h"
#include "game/progression/result_effects.h"
#include "game/ui/button_controller.h"
#include "game/ui/ui_builders.h"

using engine::SceneObject;
using engine::Vec3;

namespace {
// The layout below is written in units around the middle of this panel, so x runs from -5 to 5 and
// y from -3.3 to 3.3. The text, ribbon and button positions are fixed numbers that do not follow a
// change of size: a narrower panel needs the button row checked first.
constexpr engine::Vec2 kPanelSize{10.0f, 6.6f};
// The width the popping lines may fill at their biggest: the panel less a margin.
constexpr float kPopWidth = kPanelSize.x - 0.8f;
// The panel draws at 100 and everything placed on it at 110, so the content stays in front within
// the shared sorting layer.
constexpr int kPanelOrder = 100;
constexpr int kContentOrder = 110;
// A deep gold that reads on the off-white panel.
constexpr engine::Color kGold{0.80f, 0.55f, 0.02f, 1};
constexpr engine::Color kGrey{0.38f, 0.40f, 0.42f, 1};

// Sets two separate things on a whole subtree: the drawing layer, which decides the camera that
// draws an object, and the sorting layer of each renderer, which decides what it is drawn over. It
// recurses over the children that exist at the time of the call, so it has to run after the tree
// is complete.
void applyLayers(SceneObject& o, int drawingLayer, int sortingLayer) {
  o.setLayer(drawingLayer);
  for (auto* r : o.getComponents<engine::Renderer>()) r->sortingLayer = sortingLayer;
  for (auto* child : o.children()) applyLayers(*child, drawingLayer, sortingLayer);
}

SceneObject* makeStarPicture(engine::World& w, SceneObject* parent, const char* name, Vec3 at, float size) {
  auto* star = w.createObject(name, parent);
  star->setLocalPosition(at);
  auto* r = star->addComponent<engine::SpriteRenderer>();
  auto texture = engine::loadTexture(ui_builders::uiPicturePath("star_full.png"));
  // The second argument is pixels per unit, so dividing by the wanted size makes the picture that
  // many units wide whatever its resolution. A picture 124 pixels wide at size 0.62 gets 200
  // pixels per unit and spans 0.62 units.
  r->sprite = engine::Sprite::whole(texture, texture->width() / size);
  r->sortingOrder = kContentOrder;
  return star;
}
}  // namespace

// Builds the panel first, then its lines and buttons as children of it, then hands the dialog its
// buttons, handler and sounds, and sets the layers last. The object names are part of the contract
// with the code that looks them up or tells buttons apart, so they must not be changed here alone.
EndLevelDialogController* buildEndLevelDialog(engine::World& w, const EndLevelDialogOptions& options) {
  auto* dialog = ui_builders::makeDialog<EndLevelDialogController>(w,
                                                                   {.name = "EndLevelDialog",
                                                                    .parkedPosition = options.parkedPosition,
                                                                    .size = kPanelSize,
                                                                    .sortingOrder = kPanelOrder},
                                                                   /*useSlidingAnimation=*/true);
  SceneObject* root = &dialog->object();

  auto* title = ui_builders::makeLabel(w, "YouWinText", "Board cleared!", {0, 2.25f, 0}, 0.8f, root, kContentOrder);
  title->color = ui_builders::TEAL;
  auto* pulse = title->object().addComponent<PulsationScript>();
  pulse->speed = 0.6f;
  pulse->delayTime = 0.3f;
  pulse->targetScale = {0.25f, 0.25f, 0};
  pulse->numberOfTimes = 1;

  ui_builders::makeLabel(w, "TimeCaption", "Your time", {0, 1.3f, 0}, 0.36f, root, kContentOrder)->color =
      ui_builders::DARK_TEAL;
  ui_builders::makeLabel(w, "TimeText", "00:00", {0, 0.5f, 0}, 0.95f, root, kContentOrder)->color =
      ui_builders::DARK_TEAL;

  // The new-best moment: a gold line between two stars that pops in.
  auto* ribbon = w.createObject("NewHighScoreMessage", root);
  ribbon->setLocalPosition({0, -0.55f, 0});
  // The ribbon pops as one object, text and stars together. The stars reach 2.35 + 0.31 = 2.66
  // units to each side, so the ribbon is at least 5.32 wide at normal size and has room to
  // overshoot within the 9.2 of kPopWidth.
  ribbon->addComponent<EndStarScript>()->fitWidth = kPopWidth;
  ui_builders::makeLabel(w, "Text", "New best time!", {0, 0, 0}, 0.55f, ribbon, kContentOrder)->color = kGold;
  makeStarPicture(w, ribbon, "StarLeft", {-2.35f, 0.02f, 0}, 0.62f);
  makeStarPicture(w, ribbon, "StarRight", {2.35f, 0.02f, 0}, 0.62f);

  // Created without text: the wording depends on the result, which is not known while the scene is
  // built.
  ui_builders::makeLabel(w, "BestTimeText", "", {0, -1.3f, 0}, 0.34f, root, kContentOrder)->color = kGrey;
  // Which deal this was (to play it again by its number) and the undos it took.
  ui_builders::makeLabel(w, "DealText", "", {-3.2f, 1.3f, 0}, 0.28f, root, kContentOrder)->color = kGrey;
  ui_builders::makeLabel(w, "UndosText", "", {3.2f, 1.3f, 0}, 0.28f, root, kContentOrder)->color = kGrey;

  // On a level's first win there is no best to beat: the time is the record.
  auto* firstWin = ui_builders::makeLabel(w, "FirstWinText", "Your first win on this board", {0, -0.8f, 0}, 0.42f, root,
                                          kContentOrder);
  firstWin->color = ui_builders::TEAL;
  firstWin->object().addComponent<EndStarScript>()->fitWidth = kPopWidth;

  // Whether a board handler was given decides two things: the name of the first button, and
  // whether the dialog gets a handler to pass presses on to.
  const bool relayed = options.boardButtonHandler != nullptr;
  auto makeDialogButton = [&](const char* name, const char* label, float x) {
    auto* b = ui_builders::makeButton<GenericButton>(w, {.name = name,
                                                         .position = {x, -2.4f, 0},
                                                         .parent = root,
                                                         .label = label,
                                                         .width = 2.2f,
                                                         .sortingOrder = kContentOrder});
    // The buttons report to the dialog in both cases. The board's handler is reached through the
    // dialog and never set on a button directly.
    b->mButtonHandler = dialog;
    return b;
  };
  // The four centres are 2.3 apart and each button is 2.2 wide, which leaves gaps of 0.1. The
  // outer edges lie at 3.45 + 1.1 = 4.55, inside the panel's half width of 5.
  auto* next = makeDialogButton(relayed ? "NextBoardButton" : "ContinueButton", "Choose next", -3.45f);
  auto* restart = makeDialogButton("RestartButton", "Play again", -1.15f);
  auto* newDeal = makeDialogButton("NewDealButton", "New deal", 1.15f);
  auto* quit = makeDialogButton("QuitButton", "Menu", 3.45f);
  ui_builders::linkRow({next, restart, newDeal, quit}, /*wrap=*/true);

  // The same field takes the first button under either name, so the dialog need not know which one
  // was built.
  dialog->mContinueButton = &next->object();
  dialog->restartButton = &restart->object();
  dialog->quitButton = &quit->object();
  dialog->newDealButton = &newDeal->object();
  dialog->activeButton = next;
  if (relayed) dialog->boardButtonHandler = options.boardButtonHandler;
  // Escape leaves for the menu, as the board's back key does after a win.
  root->addComponent<ButtonController>()->backButton = quit;

  dialog->newHighScoreSound = sounds::load("new_high_score.ogg");
  dialog->endDingAudioClip = sounds::load("level_clear.ogg");
  dialog->starSounds = {sounds::load("perfect_score_1.ogg"), sounds::load("perfect_score_2.ogg"),
                        sounds::load("perfect_score_3.ogg")};

  // Kept as the last step because it only reaches objects that already exist. A label or button
  // added after it would keep its default layers and could be drawn by another camera or behind
  // the tiles.
  applyLayers(*root, options.drawingLayer, engine::sortingLayerId(options.sortingLayerName));
  return dialog;
}
