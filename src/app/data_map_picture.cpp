#include "app/data_map_picture.h"

#include "common/xml_doc.h"

#include "text/text_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace gx {

namespace {

constexpr double kMargin = 8;
constexpr double kTitleHeight = 18;
constexpr double kBandGap = 10;

constexpr std::array<unsigned, 10> kPalette = {0x4e79a7, 0xf28e2b, 0x59a14f, 0xe15759, 0x76b7b2,
                                               0xedc948, 0xb07aa1, 0xff9da7, 0x9c755f, 0xbab0ac};

unsigned Colour_Of(const std::string &window) {
    return kPalette[std::hash<std::string>{}(window) % kPalette.size()];
}

// The rectangles of bytes `from` to `to` of a band, clipped to the bytes the band draws: the
// part of the first row of cells they touch, the whole rows between as one rectangle, and the
// part of the last row; at most three, however many bytes.
std::vector<MapRect> Byte_Rects(const MapBand &band, const MapPicture &picture, long long from,
                                long long to) {
    std::vector<MapRect> rects;
    to = std::min(to, band.bytes - 1);
    if (from > to)
        return rects;
    const long long width = picture.bytes_per_row;
    auto add = [&](long long row, long long rows, long long first, long long last) {
        rects.push_back({.x = band.cells.x + static_cast<double>(first) * picture.cell,
                         .y = band.cells.y + static_cast<double>(row) * picture.cell,
                         .width = static_cast<double>(last - first + 1) * picture.cell,
                         .height = static_cast<double>(rows) * picture.cell});
    };
    const long long first_row = from / width;
    const long long last_row = to / width;
    if (first_row == last_row) {
        add(first_row, 1, from % width, to % width);
        return rects;
    }
    add(first_row, 1, from % width, width - 1);
    if (last_row - first_row > 1)
        add(first_row + 1, last_row - first_row - 1, 0, width - 1);
    add(last_row, 1, 0, to % width);
    return rects;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Colour_Text(unsigned colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", colour & 0xffffffu);
    return text;
}

} // namespace

std::string Band_Caption(DataArray array) {
    switch (array) {
    case DataArray::OpcUa:
        return Text(4173); // "OPC UA variables"
    case DataArray::Input:
        return Text(4174); // "Input data array"
    case DataArray::Output:
        return Text(4175); // "Output data array"
    case DataArray::Shared:
        break;
    }
    return Text(4176); // "Data array (read and write rules)"
}

MapPicture Lay_Out_Map(const DataMap &map, int bytes_per_row, double cell) {
    MapPicture picture;
    picture.bytes_per_row = std::max(1, bytes_per_row);
    picture.cell = cell;
    picture.width = 2 * kMargin + picture.bytes_per_row * cell;
    double y = kMargin;
    std::array<int, 4> band_of{-1, -1, -1, -1};
    for (DataArray array :
         {DataArray::OpcUa, DataArray::Input, DataArray::Output, DataArray::Shared}) {
        long long bytes = 0;
        for (const DataSpan &span : map.spans)
            if (span.array == array)
                bytes = std::max(bytes, std::min(span.end + 1, kLargestDataArray));
        if (bytes == 0)
            continue;
        const long long rows = (bytes + picture.bytes_per_row - 1) / picture.bytes_per_row;
        MapBand band{.array = array,
                     .title = {.x = kMargin,
                               .y = y,
                               .width = picture.width - 2 * kMargin,
                               .height = kTitleHeight},
                     .cells = {.x = kMargin,
                               .y = y + kTitleHeight,
                               .width = picture.bytes_per_row * cell,
                               .height = static_cast<double>(rows) * cell},
                     .bytes = bytes};
        y = band.cells.y + band.cells.height + kBandGap;
        band_of[static_cast<std::size_t>(array)] = static_cast<int>(picture.bands.size());
        picture.bands.push_back(band);
    }
    picture.height = y + kMargin;
    for (std::size_t i = 0; i < map.spans.size(); ++i) {
        const DataSpan &span = map.spans[i];
        const MapBand &band =
            picture.bands[static_cast<std::size_t>(band_of[static_cast<std::size_t>(span.array)])];
        picture.shapes.push_back({.span = i,
                                  .rects = Byte_Rects(band, picture, span.start, span.end),
                                  .colour = Colour_Of(span.window)});
    }
    for (const SpanOverlap &overlap : Find_Overlaps(map.spans)) {
        const DataSpan &span = map.spans[overlap.first];
        const MapBand &band =
            picture.bands[static_cast<std::size_t>(band_of[static_cast<std::size_t>(span.array)])];
        for (const MapRect &rect : Byte_Rects(band, picture, overlap.from, overlap.to))
            picture.overlaps.push_back(rect);
    }
    for (const SpanGap &gap : Find_Unfilled(map.spans)) {
        const DataSpan &span = map.spans[gap.span];
        const MapBand &band =
            picture.bands[static_cast<std::size_t>(band_of[static_cast<std::size_t>(span.array)])];
        for (const MapRect &rect : Byte_Rects(band, picture, gap.from, gap.to))
            picture.unfilled.push_back(rect);
    }
    return picture;
}

int Span_At(const MapPicture &picture, double x, double y) {
    for (auto shape = picture.shapes.rbegin(); shape != picture.shapes.rend(); ++shape)
        for (const MapRect &rect : shape->rects)
            if (rect.Contains(x, y))
                return static_cast<int>(shape->span);
    return -1;
}

std::string Map_Svg(const DataMap &map, const MapPicture &picture) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      Number(picture.width) + "\" height=\"" + Number(picture.height) +
                      "\" font-family=\"sans-serif\" font-size=\"10\">\n"
                      "<defs><pattern id=\"hatch\" width=\"6\" height=\"6\" "
                      "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
                      "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#000\" "
                      "stroke-width=\"2\"/></pattern></defs>\n";
    for (const MapBand &band : picture.bands) {
        svg += "<text x=\"" + Number(band.title.x) + "\" y=\"" +
               Number(band.title.y + band.title.height - 5) + "\">" +
               Xml_Escaped(Band_Caption(band.array), XmlPlace::Text) + "</text>\n";
        svg += "<rect class=\"band\" x=\"" + Number(band.cells.x) + "\" y=\"" +
               Number(band.cells.y) + "\" width=\"" + Number(band.cells.width) + "\" height=\"" +
               Number(band.cells.height) + "\" fill=\"#f4f4f4\" stroke=\"#ccc\"/>\n";
    }
    for (const MapShape &shape : picture.shapes) {
        const DataSpan &span = map.spans[shape.span];
        std::string path;
        for (const MapRect &rect : shape.rects)
            path += "M" + Number(rect.x) + " " + Number(rect.y) + "h" + Number(rect.width) + "v" +
                    Number(rect.height) + "h" + Number(-rect.width) + "z";
        svg += "<path class=\"span\" d=\"" + path + "\" fill=\"" + Colour_Text(shape.colour) +
               "\" fill-opacity=\"0.6\" stroke=\"#333\"><title>" +
               Xml_Escaped(Span_Line(span), XmlPlace::Text) + "</title></path>\n";
        if (!shape.rects.empty())
            svg += "<text x=\"" + Number(shape.rects.front().x + 2) + "\" y=\"" +
                   Number(shape.rects.front().y + picture.cell - 5) + "\">" +
                   Xml_Escaped(span.name, XmlPlace::Text) + "</text>\n";
    }
    for (const MapRect &rect : picture.overlaps)
        svg += "<rect class=\"overlap\" x=\"" + Number(rect.x) + "\" y=\"" + Number(rect.y) +
               "\" width=\"" + Number(rect.width) + "\" height=\"" + Number(rect.height) +
               "\" fill=\"url(#hatch)\"/>\n";
    for (const MapRect &rect : picture.unfilled)
        svg += "<rect class=\"unfilled\" x=\"" + Number(rect.x + 1) + "\" y=\"" +
               Number(rect.y + 1) + "\" width=\"" + Number(rect.width - 2) + "\" height=\"" +
               Number(rect.height - 2) +
               "\" fill=\"none\" stroke=\"#d00\" stroke-width=\"2\" stroke-dasharray=\"4 2\"/>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace gx
