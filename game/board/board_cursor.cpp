// The focus's step rule; see board_cursor.h.
#include "game/board/board_cursor.h"

#include <cmath>

namespace {

// Chooses by geometry which spot of a list the focus goes to and returns its index. nextCursorSpot
// has split turn each spot into a distance ahead and a distance aside, drops those not far enough
// ahead and ranks the rest by cone first and score second; nearestCursorSpot ranks by distance
// alone. Both measure in tile sizes and keep no state between calls.
constexpr float MIN_STEP_TILES = 0.25f;
constexpr float ASIDE_WEIGHT = 1.5f;

// How far `to` lies ahead of `from` in the direction and how far aside, in tiles.
void split(CursorSpot from, CursorSpot to, CursorDirection direction, float tileWidth, float tileHeight, float& ahead,
           float& aside) {
  const float dx = (to.x - from.x) / tileWidth;
  const float dy = (to.y - from.y) / tileHeight;
  switch (direction) {
    case CursorDirection::Left:
      ahead = -dx;
      aside = std::fabs(dy);
      break;
    case CursorDirection::Right:
      ahead = dx;
      aside = std::fabs(dy);
      break;
    case CursorDirection::Up:
      ahead = dy;
      aside = std::fabs(dx);
      break;
    case CursorDirection::Down:
      ahead = -dy;
      aside = std::fabs(dx);
      break;
  }
}

}  // namespace

int nextCursorSpot(CursorSpot from, const std::vector<CursorSpot>& spots, CursorDirection direction, float tileWidth,
                   float tileHeight) {
  // Written as a negated test so that NaN is refused along with zero and negative sizes, before
  // anything is divided by them.
  if (!(tileWidth > 0) || !(tileHeight > 0)) return -1;
  int best = -1;
  bool bestInCone = false;
  float bestScore = 0, bestAside = 0;
  for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
    float ahead = 0, aside = 0;
    split(from, spots[i], direction, tileWidth, tileHeight, ahead, aside);
    // This also drops the focused tile itself, which lies 0 ahead, so the caller may leave it in
    // the list.
    if (ahead < MIN_STEP_TILES) continue;
    const bool inCone = aside <= ahead;
    // One tile ahead and half a tile aside scores 1 + 0.75 * 0.75 = 1.5625, which beats 4 for a
    // spot two tiles straight ahead.
    const float score = ahead * ahead + (ASIDE_WEIGHT * aside) * (ASIDE_WEIGHT * aside);
    // Equal scores go to the spot less aside, then to the earlier one.
    const bool better = best < 0 || (inCone && !bestInCone) ||
                        (inCone == bestInCone && (score < bestScore || (score == bestScore && aside < bestAside)));
    if (!better) continue;
    best = i;
    bestInCone = inCone;
    bestScore = score;
    bestAside = aside;
  }
  return best;
}

int nearestCursorSpot(CursorSpot at, const std::vector<CursorSpot>& spots, float tileWidth, float tileHeight) {
  if (!(tileWidth > 0) || !(tileHeight > 0)) return -1;
  int best = -1;
  float bestDistance = 0;
  for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
    const float d = std::hypot((spots[i].x - at.x) / tileWidth, (spots[i].y - at.y) / tileHeight);
    // The strict comparison leaves the earlier spot in place when two are equally near.
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}
