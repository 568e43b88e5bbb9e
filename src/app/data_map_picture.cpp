/*
 * Turns a DataMap into a laid-out picture and writes that picture as SVG. Lay_Out_Map stacks one
 * band per data array in a fixed order, each as long as the furthest byte its spans or areas use,
 * capped at kLargestDataArray. It then turns areas, spans, overlaps and unfilled gaps into
 * rectangles through Byte_Rects in the band of their array. Map_Svg draws in layers: titles and
 * bands, ruler, areas, spans, overlap hatching, names, and last the unfilled outlines, so each
 * layer lies over the ones before it. Span_At searches the shapes from last to first, so the
 * topmost span is the one found.
 */
#include "app/data_map_picture.h"

#include "app/data_map_colours.h"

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
constexpr double kRulerHeight = 12; // the column offsets above the cells
constexpr double kGutter = 34;      // the row offsets left of the cells
constexpr int kRulerStep = 16;      // a column offset every 16 bytes
constexpr double kBandGap = 10;
constexpr int kTextAreaCaption = 4190; // "%d bytes %s"

// The hue comes from a hash of the window name, so all spans of one editor share a hue, and two
// editors may share one of the ten. Because std::hash is implementation-defined, the hue a window
// gets can differ between builds.
unsigned Colour_Of(const std::string &window) {
    return kSpanHues[std::hash<std::string>{}(window) % kSpanHues.size()];
}

// The rectangles of bytes `from` to `to` of a band, clipped to the bytes the band draws: the
// part of the first row of cells they touch, the whole rows between as one rectangle, and the
// part of the last row; at most three, however many bytes.
std::vector<MapRect> Byte_Rects(const MapBand &band, const MapPicture &picture, long long from,
                                long long to) {
    std::vector<MapRect> rects;
    // Clips to the band: a span ending at 2500 in a band of 2000 bytes is drawn only to byte 1999.
    // A span that starts past the band gets from > to and no rectangles.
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
    // With 32 bytes a row, bytes 30 to 70 give first_row 0 and last_row 2. The result is row 0
    // columns 30–31, all of row 1, and row 2 columns 0–6.
    const long long first_row = from / width;
    const long long last_row = to / width;
    if (first_row == last_row) {
        add(first_row, 1, from % width, to % width);
        return rects;
    }
    add(first_row, 1, from % width, width - 1);
    // The middle block is added only when at least one whole row lies between the first and last
    // rows.
    if (last_row - first_row > 1)
        add(first_row + 1, last_row - first_row - 1, 0, width - 1);
    add(last_row, 1, 0, to % width);
    return rects;
}

std::string Number(double value) {
    char text[32];
    // %g drops trailing zeros, so a width of 18.0 is written 18 and an opacity of 0.6 is written
    // 0.6.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Colour_Text(Rgb colour) {
    char text[8];
    // Eight characters hold the '#', six hex digits and the terminator for colour values up to
    // 0xffffff.
    std::snprintf(text, sizeof text, "#%06x", colour.Value());
    return text;
}

} // namespace

std::string Band_Caption(DataArray array) {
    // Shared, and any value not listed here, leaves the switch and gets the read-and-write caption
    // after it.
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

std::string Area_Caption(const ExchangedArea &area) {
    std::string text = Text_Format(kTextAreaCaption, {area.bytes});
    // Text_Format fills in only the byte count. The peer's text then replaces the first "%s" by
    // hand, and a text without "%s" keeps only the count part.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, Text(area.peer_text));
    return text;
}

namespace {

DataArray Area_Array(const ExchangedArea &area) {
    // Received areas belong to the input band; every other flow belongs to the output band.
    return area.flow == AreaFlow::Received ? DataArray::Input : DataArray::Output;
}

// The offsets of a band: one per row of cells at its left, one every 16 columns above it.
void Add_Ruler(const MapBand &band, MapPicture &picture) {
    // Column offsets sit in the strip just above the cells, one label every 16 columns. With 32
    // bytes a row, that gives the labels 0 and 16.
    const double top = band.cells.y - kRulerHeight;
    for (int column = 0; column < picture.bytes_per_row; column += kRulerStep)
        picture.ruler.push_back({.rect = {.x = band.cells.x + column * picture.cell,
                                          .y = top,
                                          .width = kRulerStep * picture.cell,
                                          .height = kRulerHeight},
                                 .text = std::to_string(column)});
    // The row count rounds up: 40 bytes at 32 a row make 2 rows, labelled 0 and 32.
    const long long rows = (band.bytes + picture.bytes_per_row - 1) / picture.bytes_per_row;
    for (long long row = 0; row < rows; ++row)
        picture.ruler.push_back(
            {.rect = {.x = band.cells.x - kGutter,
                      .y = band.cells.y + static_cast<double>(row) * picture.cell,
                      .width = kGutter - 3,
                      .height = picture.cell},
             .text = std::to_string(row * picture.bytes_per_row),
             .row_offset = true});
}

// The first `bytes` of the OPC UA band, one rectangle a row of cells: whole cells, or a strip at
// their foot.
void Add_Under_Variables(const MapBand &band, const MapPicture &picture, long long bytes,
                         bool strip, std::vector<MapRect> &rects) {
    const long long width = picture.bytes_per_row;
    // Clamped to the OPC UA band's length, so an area longer than the variables draws only as far
    // as the band goes.
    bytes = std::min(bytes, band.bytes);
    // The sent area's strip is one sixth of a cell high. It is placed at the foot of each row by
    // subtracting its height from the row's bottom edge.
    const double height = strip ? picture.cell / 6 : picture.cell;
    for (long long first = 0; first < bytes; first += width) {
        // The last row may be partial: 40 bytes at 32 a row give rectangles of 32 and 8 cells.
        const long long count = std::min(width, bytes - first);
        rects.push_back(
            {.x = band.cells.x,
             .y = band.cells.y + static_cast<double>(first / width + 1) * picture.cell - height,
             .width = static_cast<double>(count) * picture.cell,
             .height = height});
    }
}

} // namespace

MapPicture Lay_Out_Map(const DataMap &map, int bytes_per_row, double cell) {
    MapPicture picture;
    // At least one byte a row is kept, because every row and column count below divides by it.
    picture.bytes_per_row = std::max(1, bytes_per_row);
    picture.cell = cell;
    picture.width = 2 * kMargin + kGutter + picture.bytes_per_row * cell;
    double y = kMargin;
    // Maps an array, by its enum value, to the index of its band in picture.bands. The value stays
    // -1 for an array that got no band.
    std::array<int, 4> band_of{-1, -1, -1, -1};
    for (DataArray array :
         {DataArray::OpcUa, DataArray::Input, DataArray::Output, DataArray::Shared}) {
        long long bytes = 0;
        std::string caption = Band_Caption(array);
        for (const DataSpan &span : map.spans)
            if (span.array == array)
                bytes = std::max(bytes, std::min(span.end + 1, kLargestDataArray));
        for (const ExchangedArea &area : map.areas)
            if (Area_Array(area) == array) {
                bytes = std::max(bytes, std::min(area.bytes, kLargestDataArray));
                // Each area in this array lengthens the band to its size and adds its own caption
                // after a colon.
                caption += ": " + Area_Caption(area);
            }
        // An array with neither spans nor areas gets no band and takes no vertical space.
        if (bytes == 0)
            continue;
        const long long rows = (bytes + picture.bytes_per_row - 1) / picture.bytes_per_row;
        MapBand band{.array = array,
                     .caption = caption,
                     .title = {.x = kMargin,
                               .y = y,
                               .width = picture.width - 2 * kMargin,
                               .height = kTitleHeight},
                     .cells = {.x = kMargin + kGutter,
                               .y = y + kTitleHeight + kRulerHeight,
                               .width = picture.bytes_per_row * cell,
                               .height = static_cast<double>(rows) * cell},
                     .bytes = bytes};
        // The next band starts below these cells, after the gap.
        y = band.cells.y + band.cells.height + kBandGap;
        band_of[static_cast<std::size_t>(array)] = static_cast<int>(picture.bands.size());
        picture.bands.push_back(band);
        Add_Ruler(band, picture);
    }
    picture.height = y + kMargin;
    // Finds the band built above for an array, through band_of.
    const auto band_for = [&](DataArray array) -> const MapBand & {
        return picture.bands[static_cast<std::size_t>(band_of[static_cast<std::size_t>(array)])];
    };
    for (std::size_t a = 0; a < map.areas.size(); ++a) {
        const ExchangedArea &area = map.areas[a];
        // Areas with no bytes are skipped. Any other area gets rectangles in its own array's band,
        // and also in the OPC UA band when that band exists.
        if (area.bytes <= 0)
            continue;
        const bool sent = area.flow == AreaFlow::Sent;
        MapArea shape{.area = a,
                      .sent = sent,
                      .rects = Byte_Rects(band_for(Area_Array(area)), picture, 0, area.bytes - 1)};
        // The OPC UA band exists only when some span lies in it. The area is repeated there under
        // the variables: whole cells for a received area, a strip at the foot for a sent one.
        if (band_of[static_cast<std::size_t>(DataArray::OpcUa)] >= 0)
            Add_Under_Variables(band_for(DataArray::OpcUa), picture, area.bytes, sent, shape.rects);
        picture.areas.push_back(std::move(shape));
    }
    for (std::size_t i = 0; i < map.spans.size(); ++i) {
        const DataSpan &span = map.spans[i];
        picture.shapes.push_back(
            {.span = i,
             .rects = Byte_Rects(band_for(span.array), picture, span.start, span.end),
             .colour = Colour_Of(span.window)});
    }
    // Overlaps and gaps are found here from the spans and kept as plain rectangles. A gap is drawn
    // in the band of the span it belongs to.
    for (const SpanOverlap &overlap : Find_Overlaps(map.spans))
        for (const MapRect &rect :
             Byte_Rects(band_for(overlap.array), picture, overlap.from, overlap.to))
            picture.overlaps.push_back(rect);
    for (const SpanGap &gap : Find_Unfilled(map.spans, map.areas)) {
        const DataSpan &span = map.spans[gap.span];
        for (const MapRect &rect : Byte_Rects(band_for(span.array), picture, gap.from, gap.to))
            picture.unfilled.push_back(rect);
    }
    return picture;
}

int Span_At(const MapPicture &picture, double x, double y) {
    // Searched in reverse because later shapes are drawn over earlier ones.
    for (auto shape = picture.shapes.rbegin(); shape != picture.shapes.rend(); ++shape)
        for (const MapRect &rect : shape->rects)
            if (rect.Contains(x, y))
                return static_cast<int>(shape->span);
    return -1;
}

std::string Map_Svg(const DataMap &map, const MapPicture &picture) {
    const MapColours &colours = Svg_Map_Colours();
    const std::string text = Colour_Text(colours.text);
    // The root's fill is the text colour, so texts without a fill of their own inherit it. The
    // hatch pattern is a 6-unit tile turned 45 degrees, which the overlap rectangles use as
    // url(#hatch).
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      Number(picture.width) + "\" height=\"" + Number(picture.height) +
                      "\" font-family=\"sans-serif\" font-size=\"10\" fill=\"" + text +
                      "\">\n"
                      "<defs><pattern id=\"hatch\" width=\"6\" height=\"6\" "
                      "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
                      "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"" +
                      Colour_Text(colours.hatch) + "\" stroke-width=\"2\"/></pattern></defs>\n";
    for (const MapBand &band : picture.bands) {
        svg += "<text x=\"" + Number(band.title.x) + "\" y=\"" +
               Number(band.title.y + band.title.height - 5) + "\">" +
               Xml_Escaped(band.caption, XmlPlace::Text) + "</text>\n";
        svg += "<rect class=\"band\" x=\"" + Number(band.cells.x) + "\" y=\"" +
               Number(band.cells.y) + "\" width=\"" + Number(band.cells.width) + "\" height=\"" +
               Number(band.cells.height) + "\" fill=\"" + Colour_Text(colours.band_fill) +
               "\" stroke=\"" + Colour_Text(colours.band_outline) + "\"/>\n";
    }
    // Row offsets are right-aligned on the rectangle's right edge with text-anchor end; column
    // offsets start one unit inside their rectangle.
    for (const MapLabel &label : picture.ruler)
        svg += "<text class=\"ruler\" x=\"" +
               Number(label.row_offset ? label.rect.x + label.rect.width : label.rect.x + 1) +
               "\" y=\"" + Number(label.rect.y + label.rect.height - 3) + "\" fill=\"" +
               Colour_Text(colours.ruler) + "\"" +
               (label.row_offset ? " text-anchor=\"end\"" : "") + ">" + label.text + "</text>\n";
    // Areas are written before the spans so that the spans cover them. The title element gives the
    // area's caption on hover.
    for (const MapArea &area : picture.areas)
        for (const MapRect &rect : area.rects)
            svg += "<rect class=\"area\" x=\"" + Number(rect.x) + "\" y=\"" + Number(rect.y) +
                   "\" width=\"" + Number(rect.width) + "\" height=\"" + Number(rect.height) +
                   "\" fill=\"" +
                   Colour_Text(area.sent ? colours.sent_area : colours.received_area) +
                   "\"><title>" + Xml_Escaped(Area_Caption(map.areas[area.area]), XmlPlace::Text) +
                   "</title></rect>\n";
    for (const MapShape &shape : picture.shapes) {
        const DataSpan &span = map.spans[shape.span];
        std::string path;
        // Each rectangle becomes one closed subpath with relative h and v moves, so a span stays a
        // single element with a single tooltip.
        for (const MapRect &rect : shape.rects)
            path += "M" + Number(rect.x) + " " + Number(rect.y) + "h" + Number(rect.width) + "v" +
                    Number(rect.height) + "h" + Number(-rect.width) + "z";
        // The fill opacity lets the band and area colours show through. This is why the colours
        // are chosen for contrast against Span_Composites and not against the bare fill.
        svg += "<path class=\"span\" d=\"" + path + "\" fill=\"" +
               Colour_Text(colours.Span_Fill(shape.colour)) + "\" fill-opacity=\"" +
               Number(colours.span_opacity) + "\" stroke=\"" + Colour_Text(colours.span_outline) +
               "\"><title>" + Xml_Escaped(Span_Line(span), XmlPlace::Text) + "</title></path>\n";
    }
    // The hatching comes after the spans so that it shows over the shared bytes of every span.
    for (const MapRect &rect : picture.overlaps)
        svg += "<rect class=\"overlap\" x=\"" + Number(rect.x) + "\" y=\"" + Number(rect.y) +
               "\" width=\"" + Number(rect.width) + "\" height=\"" + Number(rect.height) +
               "\" fill=\"url(#hatch)\"/>\n";
    // The names above the hatching, each on a halo of its span's fill, so that an overlap
    // never hides whose bytes they are.
    for (const MapShape &shape : picture.shapes) {
        // A span clipped wholly outside its band has no rectangles and so gets no name.
        if (shape.rects.empty())
            continue;
        // The name sits in the span's first rectangle. Its halo uses the span's composite over the
        // band (index 0), and paint-order stroke puts the halo under the glyphs.
        svg += "<text x=\"" + Number(shape.rects.front().x + 2) + "\" y=\"" +
               Number(shape.rects.front().y + picture.cell - 5) + "\" stroke=\"" +
               Colour_Text(colours.Span_Composites(shape.colour)[0]) +
               "\" stroke-width=\"3\" paint-order=\"stroke\">" +
               Xml_Escaped(map.spans[shape.span].name, XmlPlace::Text) + "</text>\n";
    }
    // Drawn last and inset by one unit, so that the 2-wide dashed stroke ends exactly at the
    // cells' edges and lies over every other layer.
    for (const MapRect &rect : picture.unfilled)
        svg += "<rect class=\"unfilled\" x=\"" + Number(rect.x + 1) + "\" y=\"" +
               Number(rect.y + 1) + "\" width=\"" + Number(rect.width - 2) + "\" height=\"" +
               Number(rect.height - 2) + "\" fill=\"none\" stroke=\"" +
               Colour_Text(colours.unfilled) + "\" stroke-width=\"2\" stroke-dasharray=\"4 2\"/>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace gx
