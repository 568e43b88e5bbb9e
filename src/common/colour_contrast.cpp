/*
 * Judges colours by relative luminance and contrast ratio, and lightens or darkens a colour until
 * it reaches a wanted contrast. Linear feeds Relative_Luminance, which feeds Contrast_Ratio, and
 * Least_Contrast takes the lowest ratio over a set. With_Contrast hands that lowest ratio to
 * Nearest_Satisfying as its score, and Nearest_Satisfying tries ever larger mixes made by Mixed.
 */
#include "common/colour_contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gx {

namespace {

// A channel's share of light: a table of the 256 values, as a picture's recolouring asks for
// the luminance of thousands of colours (a power each otherwise).
double Linear(std::uint8_t channel) {
    // Built once, on the first call; channel 0 maps to 0 and channel 255 to 1.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> values{};
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            values[static_cast<std::size_t>(v)] =
                c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return linear[channel];
}

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, double t) {
    // With t in 0..1 the result stays within 0..255; for example, from 100 to 200 at t 0.5 gives
    // 150.
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

Rgb Mixed(Rgb from, Rgb to, double t) {
    return {Mix(from.r, to.r, t), Mix(from.g, to.g, t), Mix(from.b, to.b, t)};
}

} // namespace

double Relative_Luminance(Rgb colour) {
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double Contrast_Ratio(Rgb a, Rgb b) {
    const double la = Relative_Luminance(a);
    const double lb = Relative_Luminance(b);
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21, the highest possible ratio.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double Least_Contrast(Rgb colour, std::span<const Rgb> others) {
    // 21 is the ceiling, so an empty span returns it unchanged.
    double least = 21;
    for (const Rgb other : others)
        least = std::min(least, Contrast_Ratio(colour, other));
    return least;
}

Rgb Blend(Rgb over, Rgb under, double alpha) {
    // An alpha of 0 gives `under` and 1 gives `over`.
    return Mixed(under, over, std::clamp(alpha, 0.0, 1.0));
}

bool Is_Dark(Rgb base) {
    // Darker than the middle grey by contrast: black text would read worse on it than white.
    return Contrast_Ratio(base, Rgb{255, 255, 255}) > Contrast_Ratio(base, Rgb{0, 0, 0});
}

Rgb Nearest_Satisfying(Rgb colour, const std::function<double(Rgb)> &score, double wanted) {
    constexpr int kSteps = 64;
    Rgb best = colour;
    double best_score = score(colour);
    if (best_score >= wanted)
        return colour;
    // With t = step / 64, white is tried before black at each step, so on equal distance the
    // lighter colour wins; step 64 tries pure white and pure black.
    for (int step = 1; step <= kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        for (const Rgb end : {Rgb{255, 255, 255}, Rgb{0, 0, 0}}) {
            const Rgb candidate = Mixed(colour, end, t);
            const double s = score(candidate);
            if (s >= wanted)
                return candidate;
            // Only a strictly higher score replaces `best`, so on a tie the smaller step stays.
            if (s > best_score) {
                best = candidate;
                best_score = s;
            }
        }
    }
    return best;
}

Rgb With_Contrast(Rgb colour, std::span<const Rgb> against, double ratio) {
    return Nearest_Satisfying(
        colour, [against](Rgb c) { return Least_Contrast(c, against); }, ratio);
}

} // namespace gx
