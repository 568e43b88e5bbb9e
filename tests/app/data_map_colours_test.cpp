// The data map's colours stand out from one another on a light and on a dark palette.
#include "app/data_map_colours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

TEST(ColourContrast, RatiosOfKnownPairs) {
    // These are the two ends of the scale: 21 for black against white and 1 for a colour against
    // itself.
    EXPECT_DOUBLE_EQ(Contrast_Ratio({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(Contrast_Ratio({90, 90, 90}, {90, 90, 90}), 1.0);
    // The reported faults: the Close icon on a dark window, the rulers on a dark base.
    EXPECT_NEAR(Contrast_Ratio(Rgb::From(0x1f1f1f), Rgb::From(0x222020)), 1.02, 0.01);
    EXPECT_NEAR(Contrast_Ratio(Rgb::From(0x666666), Rgb::From(0x3d3d3d)), 1.89, 0.01);
    // #767676 is the lightest grey that holds text on white.
    EXPECT_GE(Contrast_Ratio(Rgb::From(0x767676), Rgb::From(0xffffff)), kTextContrast);
    EXPECT_LT(Contrast_Ratio(Rgb::From(0x777777), Rgb::From(0xffffff)), kTextContrast);
    EXPECT_TRUE(Is_Dark(Rgb::From(0x2a2a2a)));
    EXPECT_FALSE(Is_Dark(Rgb::From(0xf0f0f0)));
}

// With_Contrast must leave a colour alone when it already meets the ratio, and otherwise move it
// just past the ratio.
TEST(ColourContrast, WithContrastMovesOnlyAsFarAsNeeded) {
    const Rgb white{255, 255, 255};
    // Already enough: unchanged.
    EXPECT_EQ(With_Contrast(Rgb::From(0x333333), std::array{white}, kTextContrast),
              Rgb::From(0x333333));
    const Rgb darkened = With_Contrast(Rgb::From(0xcccccc), std::array{white}, kTextContrast);
    EXPECT_GE(Contrast_Ratio(darkened, white), kTextContrast);
    // The upper bound of 5.5 checks that #cccccc was darkened only as far as the ratio needs, not
    // all the way toward black.
    EXPECT_LT(Contrast_Ratio(darkened, white), 5.5);
}

struct PaletteCase {
    std::string name;
    unsigned base;
    unsigned text;
};

class MapColoursTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(MapColoursTest, TextsAndGraphicsHoldTheirContrast) {
    const MapColours c = Map_Colours(Rgb::From(GetParam().base), Rgb::From(GetParam().text));
    std::vector<std::string> faults;
    // Each shortfall is collected with its measured ratio instead of failing at once, so one run
    // reports every pair that falls short on the palette.
    auto need = [&](const char *what, Rgb a, Rgb b, double ratio) {
        const double got = Contrast_Ratio(a, b);
        if (got < ratio)
            faults.push_back(std::string(what) + ": " + std::to_string(got));
    };
    need("ruler on the base", c.ruler, c.base, kTextContrast);
    need("band outline on the base", c.band_outline, c.base, kGraphicsContrast);
    need("band outline on the band", c.band_outline, c.band_fill, kGraphicsContrast);
    for (const Rgb area : {c.received_area, c.sent_area}) {
        need("area against the band", area, c.band_fill, kGraphicsContrast);
        need("text on an area", c.text, area, kTextContrast);
    }
    need("span outline on the band", c.span_outline, c.band_fill, kGraphicsContrast);
    need("unfilled outline on the band", c.unfilled, c.band_fill, kGraphicsContrast);
    // Every span hue is checked on each composite colour that Span_Composites returns for it, and
    // every foreground drawn there must hold its ratio.
    for (const unsigned hue : kSpanHues) {
        for (const Rgb shown : c.Span_Composites(hue)) {
            need("name on a span", c.text, shown, kTextContrast);
            need("span outline on its fill", c.span_outline, shown, kGraphicsContrast);
            need("hatching on a span", c.hatch, shown, kGraphicsContrast);
            need("unfilled outline on a span", c.unfilled, shown, kGraphicsContrast);
        }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // The spans of different editors keep different colours.
    EXPECT_NE(c.Span_Fill(kSpanHues[0]), c.Span_Fill(kSpanHues[1]));
}

// The palettes run from pure light to pure dark, with warm, grey and mid-grey bases between them.
INSTANTIATE_TEST_SUITE_P(Palettes, MapColoursTest,
                         ::testing::Values(PaletteCase{"Light", 0xffffff, 0x000000},
                                           PaletteCase{"LightGrey", 0xf0f0f0, 0x1f1f1f},
                                           PaletteCase{"Dark", 0x2a2a2a, 0xffffff},
                                           PaletteCase{"DarkWarm", 0x222020, 0xe0e0e0},
                                           PaletteCase{"MidGrey", 0x808080, 0x000000}),
                         [](const auto &info) { return info.param.name; });

// The SVG uses a fixed palette of white base and black text, whatever the application's palette
// is.
TEST(MapColours, TheSvgIsDrawnOnALightPalette) {
    const MapColours &svg = Svg_Map_Colours();
    EXPECT_EQ(svg.base, (Rgb{255, 255, 255}));
    EXPECT_EQ(svg.text, (Rgb{0, 0, 0}));
}

} // namespace
} // namespace gx
