// The rule that turns a press and its release into a click, one for the
// buttons and the tiles: a quick tap (released within TAP_SECONDS and
// TAP_DISTANCE world units of the press point, after a drag that stayed
// within DRAG_LIMIT) or a slow press (released within PRESS_SECONDS and
// PRESS_PIXELS on screen). All comparisons are strict. The board screen's
// own release gate (a pointer within 100 pixels of its press) is a coarser,
// separate rule.
#pragma once

namespace click_rule {

inline constexpr float TAP_DISTANCE = 0.5f;
inline constexpr float TAP_SECONDS = 0.5f;
inline constexpr float DRAG_LIMIT = 50.0f;
inline constexpr float PRESS_SECONDS = 3.0f;
inline constexpr float PRESS_PIXELS = 20.0f;

// `worldDistance`: from the press point to the release point; `seconds`:
// since the press; `screenPixels`: how far the pointer is from where it was
// pressed; `dragMaxDistance`: the farthest the drag went (0 when not tracked).
inline bool isClick(float worldDistance, float seconds, float screenPixels, float dragMaxDistance = 0) {
  if (worldDistance < TAP_DISTANCE && seconds < TAP_SECONDS && dragMaxDistance < DRAG_LIMIT) return true;
  return seconds < PRESS_SECONDS && screenPixels < PRESS_PIXELS;
}

}  // namespace click_rule
