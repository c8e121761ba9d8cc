// BoardAutoplay: plays the board of the game scene by itself, for the
// command line's --autoplay. Once the board is dealt it starts the board's
// cheat auto-play (one pair a second of game time); when the no-more-moves
// dialog opens it answers with a shuffle while one is allowed, else takes a
// few moves back (up to MAX_UNDOS in a run), shuffles if it still may, and
// plays on. It ends with an
// outcome: "won", "no-more-moves" (stuck with no shuffle and no undo left) or
// "gave-up" (the deal failed, or the run was cut short). Owned by the play
// loop.
#pragma once

#include <string>

#include "engine/behaviour.h"

class BoardScreenController;

struct AutoplayReport {
  std::string layout;
  int tiles = 0;
  std::string outcome;  // empty while playing
  int gameTimeMiliseconds = 0;
  int shufflesUsed = 0;
  int hintsUsed = 0;
  int undos = 0;
  long frames = 0;

  // One line of JSON with the fields above.
  std::string toJson() const;
};

class BoardAutoplay : public engine::Behaviour {
 public:
  // Frames to wait for a board screen before giving up on the scene.
  static constexpr long NO_BOARD_FRAMES = 10;
  // Moves taken back each time the board is stuck, and in a whole run.
  static constexpr int UNDOS_WHEN_STUCK = 2;
  static constexpr int MAX_UNDOS = 24;

  // Named in the report: the level's file or the layout given.
  std::string layoutName;
  // True (--record) when the won board counts as the player's; otherwise
  // the progress store records nothing while this behaviour lives.
  bool recordWins = false;

  void onCreate() override;
  void onDestroy() override;
  void update() override;

  bool finished() const { return !report_.outcome.empty(); }
  // The report so far; a run cut short before the end reports "gave-up".
  AutoplayReport report() const;

 private:
  BoardScreenController* board() const;
  void finish(BoardScreenController& board, const std::string& outcome);

  AutoplayReport report_;
  bool dealt_ = false;
  int tilesAtStart_ = 0;
  long firstFrame_ = -1;
};
