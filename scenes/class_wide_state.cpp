// The one reset of the game's class-wide values; see class_wide_state.h.
// Singleton handles (instance, mInstance) are weak and read empty once their
// object is gone, so they carry nothing from one world to the next.
#include "scenes/class_wide_state.h"

#include "game/ads/admob_controller.h"
#include "game/ads/ads_controller.h"
#include "game/ads/switched_off_ad_controllers.h"
#include "game/audio/music_manager.h"
#include "game/board/board_screen_controller.h"
#include "game/consent/gdpr_dialog_controller.h"
#include "game/consent/gdpr_event.h"
#include "game/progression/end_level_dialog_controller.h"
#include "game/progression/game_screen_controller.h"
#include "game/progression/level_button.h"
#include "game/progression/level_manager.h"
#include "game/tiles/current_game_settings.h"
#include "game/ui/game_event_manager.h"
#include "game/ui/generic_dialog_controller.h"
#include "game/ui/modal_stack.h"
#include "game/ui/screens/customisation_card_set.h"
#include "game/ui/screens/first_screen_controller.h"
#include "game/ui/screens/loading_screen_controller.h"
#include "game/ui/screens/title_screen_controller.h"
#include "game/ui/screens/ui_events.h"
#include "game/util/debug2.h"
#include "game/util/util.h"

// Assigns the start values directly where a static can be reached, and leaves the rest to the
// owners' own reset calls, such as ModalStack::Clear and ads::resetAdLayer. The values are written
// out again here, so changing a static's initial value in its class means changing it here too, or
// a reset would bring back the old one. Setting a handle to null only lets go of the object; it
// does not destroy it.
void resetClassWideState() {
  // Progress and shared choices.
  LevelManager::instance = nullptr;
  // Below 1 stands for no level chosen: buildGameScene then falls back to level 1 when it has no
  // settings yet.
  LevelManager::levelNo = -1;
  LevelManager::numberOfLevels = 24;
  LevelManager::cardSetName.clear();
  LevelManager::boardName.clear();
  LevelManager::prefix = "level-";
  LevelManager::currentBackgroundTextureIndex = -1;
  LevelManager::targetFrameRate = 30;
  LevelManager::QUICKJOB_FRAME_RATE = 100;
  LevelManager::FRAME_RATE = 25;
  LevelManager::DEBUG_MODE = false;
  LevelManager::CHEAT_ENABLED = false;
  LevelManager::STATE_TILE_USE_SHADE = false;
  LevelManager::STATE_TILE_USE_GLOW = false;
  // Colour channels run from 0 to 1, so 235 becomes about 0.92. The float literals matter: 235 /
  // 255 in integers would give 0.
  LevelManager::STATE_TILE_GLOW_GOLOR = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  LevelManager::shouldDoRandomAlgorithm = false;
  LevelManager::recordsProgress = true;
  CurrentGameSettings::instance = nullptr;
  MahjongLevelButton::cantPlayLevelDialog = nullptr;
  MahjongLevelButton::boardsData = nullptr;

  // Screens, dialogs and the event bus.
  GameEventManager::ResetForTesting();
  EndLevelDialogController::DialogClosedEvent.clear();
  ModalStack::Clear();
  BoardScreenController::isHelpDialogVisible = false;
  GameScreenController::instance = nullptr;
  GameScreenController::numberOfWins = 0;
  LoadingScreenController::nextSceneName.clear();
  LoadingScreenController::isFirstTime = true;
  CardSetSelectScreenController::numberOfTimesThisScreenHasBeenVisited = 0;
  TitleScreenController::numOfTimesLevelSelectBoardIsVisited = 0;
  TitleScreenController::isMoreAppDialogOpen = false;
  // This line and the two after it store the default functions themselves without calling them, so
  // the answer is worked out when a screen asks, not at the reset.
  TitleScreenController::isConsentDialogVisible = &TitleScreenController::IsGDPRDialogVisible;
  FirstScreenController::playerHasMadeConsentChoice = &FirstScreenController::DefaultPlayerHasMadeConsentChoice;
  FirstScreenController::createConsentDialog = &FirstScreenController::DefaultCreateConsentDialog;
  Util::isTouchDetected = false;
  // Left at false by one test, this would silence even the error log in those that follow.
  Debug2::isDebugBuild = true;

  // Consent.
  GDPRDialogController::gdprChoice = "-1";
  GDPRDialogController::playerHasMadeChoice = false;
  GDPRDialogController::isVisible = false;
  GDPRDialogController::titleText.clear();
  GDPRDialogController::text1.clear();
  GDPRDialogController::text2.clear();
  GDPRDialogController::yesText.clear();
  GDPRDialogController::noText.clear();
  // A separate flag from GDPRDialogController::isVisible above; clearing one does not clear the
  // other.
  GDPREvent::isVisible = false;
  ConsentAdHooks::UseAdMob();

  // Sound, services and ads.
  MusicManager::mAudioHasBegin = false;
  MusicManager::mIsOn = true;
  MusicManager::mWasOnBeforeLosingFocus = true;
  VideoAdsController::isInintialized = false;
  VideoAdsController::TEST_MODE = false;
  ads::resetAdLayer();
}
