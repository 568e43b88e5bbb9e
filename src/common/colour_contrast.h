#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace gx {

// Colours judged as the accessibility guidelines judge them: relative luminance and the
// contrast ratio of two colours (1:1 to 21:1). Text needs 4.5:1 against what lies under it,
// graphics that carry meaning (an icon, a filled area, an outline) 3:1 against their
// neighbours.

inline constexpr double kTextContrast = 4.5;
inline constexpr double kGraphicsContrast = 3.0;

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    static constexpr Rgb From(unsigned rgb) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb)};
    }
    constexpr unsigned Value() const { return (unsigned{r} << 16) | (unsigned{g} << 8) | b; }
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

double Relative_Luminance(Rgb colour);
double Contrast_Ratio(Rgb a, Rgb b);
// The least contrast of `colour` against any of `others` (21 when there are none).
double Least_Contrast(Rgb colour, std::span<const Rgb> others);

// `over` drawn with opacity `alpha` (0 to 1) on `under`, per channel as a painter blends.
Rgb Blend(Rgb over, Rgb under, double alpha);

// Whether the background `base` is dark (lighter text on it).
bool Is_Dark(Rgb base);

// `colour` made lighter or darker, by the smallest step that satisfies `good`: the colour
// mixed toward white or toward black in steps of 1/64, the nearer side that succeeds first.
// When neither does, the candidate for which `score` (higher is better) is best.
Rgb Nearest_Satisfying(Rgb colour, const std::function<double(Rgb)> &score, double wanted);

// `colour` made lighter or darker as little as needed to stand `ratio` against every colour
// of `against`.
Rgb With_Contrast(Rgb colour, std::span<const Rgb> against, double ratio);

} // namespace gx
