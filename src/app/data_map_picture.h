#pragma once

#include "app/data_map.h"

#include <cstddef>
#include <string>
#include <vector>

namespace gx {

// The picture of a data map, laid out once for every drawing of it (the SVG file and the map
// window): each array a band of byte cells wrapped in rows of a fixed width, each span the
// cells it covers (one rectangle per row it touches), the shared bytes of each overlap, and the
// bytes that only one side (OPC UA or the field) uses. A model's exchanged areas are drawn in
// the bands of their arrays under the OPC UA band, beneath any span; a ruler gives the byte
// offset of every row of cells and of every 16th column, so positions read without hovering.

struct MapRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool Contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct MapBand {
    DataArray array = DataArray::Shared;
    std::string caption; // the array's name, and the area it holds
    MapRect title;       // where the band's name goes
    MapRect cells;       // the band's byte cells
    long long bytes = 0; // cells drawn: up to the last byte a span of the band uses
};

struct MapShape {
    std::size_t span = 0;       // index into the map's spans
    std::vector<MapRect> rects; // one per row of cells the span touches
    unsigned colour = 0;        // 0xRRGGBB, one colour per editor
};

// A text of the ruler, drawn in its rectangle (right-aligned for row offsets).
struct MapLabel {
    MapRect rect;
    std::string text;
    bool row_offset = false;
};

// An exchanged area: the cells of its bytes, drawn under the spans, in its own array's band
// and in the OPC UA band (the received area over the whole cells, the sent area as a strip at
// their foot, so that both read under the variables at once).
struct MapArea {
    std::size_t area = 0; // index into the map's areas
    bool sent = false;    // the sent area (drawn in its own colour)
    std::vector<MapRect> rects;
};

struct MapPicture {
    int bytes_per_row = 32;
    double cell = 18; // side of a byte cell
    double width = 0;
    double height = 0;
    std::vector<MapBand> bands;
    std::vector<MapShape> shapes;
    std::vector<MapRect> overlaps; // the shared bytes, drawn hatched
    std::vector<MapRect> unfilled; // bytes one side uses and the other leaves alone, outlined
    std::vector<MapArea> areas;     // the exchanged areas, drawn first
    std::vector<MapLabel> ruler;    // row offsets and column offsets
};

// The caption of an array's band, from the text table.
std::string Band_Caption(DataArray array);
// What an exchanged area holds, as the user reads it: "496 bytes the EtherNet/IP scanner sends".
std::string Area_Caption(const ExchangedArea &area);

MapPicture Lay_Out_Map(const DataMap &map, int bytes_per_row = 32, double cell = 18);
// The span whose rectangle holds the point (the last drawn wins), or -1.
int Span_At(const MapPicture &picture, double x, double y);
// The picture as an SVG document: one <path class="span"> per span, labelled with its name.
std::string Map_Svg(const DataMap &map, const MapPicture &picture);

} // namespace gx
