// Scenes: the second set of scene names, used only by UIEvents' own scene
// loaders (the template's menu, help, settings, levels, game and worlds
// scenes). None of the game's own screens loads these; the game's scene
// names live with the screens that load them. Owned by the scene flow.
#pragma once

#include <string>

class Scenes {
 public:
  static inline const std::string mainScene = "Main";
  static inline const std::string htpScene = "HowToPlay";
  static inline const std::string settingsSecne = "Settings";
  static inline const std::string levelsScene = "Levels";
  static inline const std::string gameScene = "level";
  static inline const std::string worldsScene = "Worlds";
};
