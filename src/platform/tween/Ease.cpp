/*
 * Maps normalised time to progress along a chosen curve and converts between curves and their
 * names. Evaluate answers both ends and NaN itself and passes Curve only times strictly between 0
 * and 1. Curve derives most out and in-out forms from an in-curve; bounce and elastic start from
 * the out form instead. Both name lookups search the EnumNames table.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace vel {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, shifted so that they meet: at t = 1/d the first gives 1, and
// the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A decaying sine around 1. At t = 1 it gives about 1.0005, so the exact end value comes from
// Evaluate.
float OutElastic(float t) {
    constexpr float c = 2 * kPi / 3;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
}

// Mirrors an in-curve into an in-out curve.
template <class F> float InOut(float t, F in) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float Curve(Ease ease, float t) {
    auto inQuad = [](float x) { return x * x; };
    auto inCubic = [](float x) { return x * x * x; };
    auto inQuart = [](float x) { return x * x * x * x; };
    auto inSine = [](float x) { return 1 - std::cos(x * kPi / 2); };
    // The power alone would give 2^-10 at 0, not 0.
    auto inExpo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); };
    // Dips below 0 before it rises: x = 0.5 gives about -0.088.
    auto inBack = [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; };
    auto inBounce = [](float x) { return 1 - OutBounce(1 - x); };
    auto inElastic = [](float x) { return 1 - OutElastic(1 - x); };
    // Turns an in-curve round: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
    auto out = [t](auto in) { return 1 - in(1 - t); };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return inQuad(t);
        case Ease::OutQuad: return out(inQuad);
        case Ease::InOutQuad: return InOut(t, inQuad);
        case Ease::InCubic: return inCubic(t);
        case Ease::OutCubic: return out(inCubic);
        case Ease::InOutCubic: return InOut(t, inCubic);
        case Ease::InQuart: return inQuart(t);
        case Ease::OutQuart: return out(inQuart);
        case Ease::InOutQuart: return InOut(t, inQuart);
        case Ease::InSine: return inSine(t);
        case Ease::OutSine: return out(inSine);
        case Ease::InOutSine: return InOut(t, inSine);
        case Ease::InExpo: return inExpo(t);
        case Ease::OutExpo: return out(inExpo);
        case Ease::InOutExpo: return InOut(t, inExpo);
        case Ease::InBack: return inBack(t);
        case Ease::OutBack: return out(inBack);
        case Ease::InOutBack: return InOut(t, inBack);
        case Ease::InBounce: return inBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, inBounce);
        case Ease::InElastic: return inElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOut(t, inElastic);
    }
    // Reached only by a value outside the enumeration, which then runs as linear.
    return t;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // Takes unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;
    return Curve(ease, t);
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The prefix is matched with its exact case; only the rest of the name ignores case.
    if (name.starts_with("Ease.")) name.remove_prefix(5);
    std::string wanted = Lower(name);
    for (auto& [n, e] : EnumNames<Ease>::values)
        if (Lower(n) == wanted) return e;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (auto& [n, e] : EnumNames<Ease>::values)
        if (e == ease) return n;
    return "?";
}

}  // namespace vel
