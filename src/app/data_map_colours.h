#pragma once

#include "common/colour_contrast.h"

#include <array>
#include <map>

namespace gx {

// The colours of the data map's picture, chosen for the palette it is drawn on: every text
// stands 4.5:1 against what lies under it (a span's name on its fill, over the exchanged areas
// too; the ruler on the window's base) and every graphic 3:1 against its neighbours (the
// exchanged areas against the band; a span's outline against the band and its fill; the
// hatching of overlaps and the outline of unfilled bytes against the fills they cross). The
// SVG file is drawn on a light palette.

// One hue per editor, told apart by the eye; the map makes each as light or dark as the palette
// needs.
inline constexpr std::array<unsigned, 10> kSpanHues = {0x4e79a7, 0xf28e2b, 0x59a14f, 0xe15759,
                                                       0x76b7b2, 0xedc948, 0xb07aa1, 0xff9da7,
                                                       0x9c755f, 0xbab0ac};

struct MapColours {
    Rgb base;          // the window's base, under the titles and rulers
    Rgb text;          // titles and span names
    Rgb band_fill;     // the byte cells of a band
    Rgb band_outline;  // the band's edge
    Rgb ruler;         // byte offsets
    Rgb received_area; // the area the field side sends
    Rgb sent_area;     // the area the field side receives
    Rgb span_outline;
    Rgb hatch;    // the lines over the bytes of an overlap
    Rgb unfilled; // the dashed outline of bytes only one side uses
    double span_opacity = 0.6;
    std::map<unsigned, Rgb> span_fills; // by hue (kSpanHues)

    // The fill of a span of `hue`, as drawn (before its opacity).
    Rgb Span_Fill(unsigned hue) const;
    // What the eye sees of a span of `hue` drawn on each colour that may lie under it (the
    // band, the received area, the sent area).
    std::array<Rgb, 3> Span_Composites(unsigned hue) const;
};

MapColours Map_Colours(Rgb base, Rgb text);
// The light palette of the SVG file: black on white.
const MapColours &Svg_Map_Colours();

} // namespace gx
