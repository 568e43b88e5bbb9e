#include "app/data_map_colours.h"

#include <algorithm>
#include <vector>

namespace gx {

namespace {

constexpr Rgb kWhite{255, 255, 255};
// The band's cells stand this far from the text colour: far enough that the fills between
// them hold both the text (4.5:1) and the band's contrast (3:1).
constexpr double kBandAgainstText = 17;

double Score_Of_Fill(Rgb fill, Rgb text, Rgb band) {
    return std::min(Contrast_Ratio(fill, text) / kTextContrast,
                    Contrast_Ratio(fill, band) / kGraphicsContrast);
}

} // namespace

Rgb MapColours::Span_Fill(unsigned hue) const {
    const auto it = span_fills.find(hue);
    return it != span_fills.end() ? it->second : Rgb::From(hue);
}

std::array<Rgb, 3> MapColours::Span_Composites(unsigned hue) const {
    const Rgb fill = Span_Fill(hue);
    return {Blend(fill, band_fill, span_opacity), Blend(fill, received_area, span_opacity),
            Blend(fill, sent_area, span_opacity)};
}

MapColours Map_Colours(Rgb base, Rgb text) {
    MapColours c;
    c.base = base;
    c.text = text;
    c.band_fill = With_Contrast(base, std::array{text}, kBandAgainstText);
    c.band_outline =
        With_Contrast(Blend(text, base, 0.4), std::array{base, c.band_fill}, kGraphicsContrast);
    c.ruler = With_Contrast(Blend(text, base, 0.6), std::array{base}, kTextContrast);
    c.span_outline = text;
    c.hatch = text;
    // Fills under text: the text reads on them and they stand out from the band's cells.
    auto fill = [&](Rgb hue) {
        return Nearest_Satisfying(
            hue, [&](Rgb f) { return Score_Of_Fill(f, text, c.band_fill); }, 1.0);
    };
    c.received_area = fill(Rgb::From(0x59a14f));
    c.sent_area = fill(Rgb::From(0x4e79a7));
    for (const unsigned hue : kSpanHues) {
        // A span is drawn with some opacity over the band and the areas: its name must read on
        // what shows. Its outline, in the text's colour, sets it off from the band.
        const auto composite_score = [&](Rgb f) {
            double score = 21;
            for (const Rgb under : {c.band_fill, c.received_area, c.sent_area})
                score = std::min(score, Contrast_Ratio(Blend(f, under, c.span_opacity), text) /
                                            kTextContrast);
            return score;
        };
        c.span_fills[hue] = Nearest_Satisfying(Rgb::From(hue), composite_score, 1.0);
    }
    // The outline of unfilled bytes crosses the band and the fills of the spans it marks.
    std::vector<Rgb> crossed{c.band_fill};
    for (const unsigned hue : kSpanHues)
        for (const Rgb shown : c.Span_Composites(hue))
            crossed.push_back(shown);
    c.unfilled = With_Contrast(Rgb{0xdd, 0, 0}, crossed, kGraphicsContrast);
    return c;
}

const MapColours &Svg_Map_Colours() {
    static const MapColours colours = Map_Colours(kWhite, Rgb{0, 0, 0});
    return colours;
}

} // namespace gx
