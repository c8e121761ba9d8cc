// Easing curves for tweens: Robert Penner's published set (linear, quad,
// cubic, quart, quint, sine, expo, circ, back, elastic, bounce; in, out and
// in-out), plus the damped swing that punch tweens use. Pure functions of the
// tween's progress; every curve is exactly 0 at t = 0 and exactly 1 at t = 1,
// so a finished tween lands on its target without rounding drift.
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Every curve, in declaration order (for tables and tests).
inline constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,  Ease::OutQuint,
    Ease::InOutQuint,  Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// The eased progress for t in 0..1 (t outside is clamped). Back and elastic
// curves overshoot 0..1 between the end points.
float ease(Ease curve, float t);

// "OutExpo", "InOutBack", ... for logs and test names.
std::string_view easeName(Ease curve);

// The punch swing: 0 at both ends, a first peak of exactly 1 early on, then
// an oscillation that dies away. A punch tween adds amount × this to the
// value it started from.
float punchSwing(float t);

}  // namespace engine
