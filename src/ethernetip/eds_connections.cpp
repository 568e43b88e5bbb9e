/*
 * Reads the connections of an EtherNet/IP EDS file's [Connection Manager] section and turns each
 * into the path numbers and header sizes a scanner rule needs. ConnectionSectionReader takes the
 * text one line at a time, strips '$' comments, joins each ConnectionN entry with its continuation
 * lines and, when the next entry, another section or the end arrives, passes the joined text to
 * DecodeConnStr. DecodeConnStr splits off fourteen comma fields, takes the header sizes from the
 * connection parameters and walks the hexadecimal path bytes for instance and connection-point
 * segments. The readers collect the results into a list or hand them to a sink; Connection_Cells
 * formats one for the chooser.
 */
#include "ethernetip/eds_connections.h"

#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"

#include <system_error>

namespace gx {

namespace {

// Segment bytes of the path; the decoder reads the byte after each as that segment's value.
constexpr std::uint8_t kClassSegment = 0x20;
constexpr std::uint8_t kInstanceSegment = 0x24;
constexpr std::uint8_t kConnectionPointSegment = 0x2C;

// The path bytes: the blank-separated pieces that read as hexadecimal bytes, in order.
std::vector<std::uint8_t> Path_Bytes(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    // Pieces are split on blanks and tabs; e.g. "20 04 24 65" gives 0x20, 0x04, 0x24, 0x65.
    while (at < path.size()) {
        while (at < path.size() && (path[at] == ' ' || path[at] == '\t'))
            ++at;
        const std::size_t end = path.find_first_of(" \t", at);
        const std::string_view piece =
            path.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!piece.empty()) {
            std::int32_t value = -1;
            // The piece gets a 0x prefix so it reads as hexadecimal; a piece that does not read,
            // or reads above 255, is skipped and the bytes after it move up one position.
            if (Try_Lenient_Int("0x" + std::string(piece), value) && value >= 0 && value <= 255)
                bytes.push_back(static_cast<std::uint8_t>(value));
        }
        at = end == std::string_view::npos ? path.size() : end;
    }
    return bytes;
}

// Index of the first `a` or `b` at or after `from`, or npos.
std::size_t Find_Segment(const std::vector<std::uint8_t> &bytes, std::size_t from, std::uint8_t a,
                         std::uint8_t b) {
    for (std::size_t i = from; i < bytes.size(); ++i)
        if (bytes[i] == a || bytes[i] == b)
            return i;
    // npos is the not-found value that Value_After takes as no segment.
    return std::string_view::npos;
}

// The value byte after the segment byte at `at`, when both lie in the path.
std::optional<std::uint8_t> Value_After(const std::vector<std::uint8_t> &bytes, std::size_t at) {
    // Covers both a segment not found and a segment byte at the very end with no value after it.
    if (at == std::string_view::npos || at + 1 >= bytes.size())
        return std::nullopt;
    return bytes[at + 1];
}

} // namespace

std::optional<TConnData> DecodeConnStr(std::string_view entry) {
    // Fields: 1 trigger and transport, 2 connection parameters, 3-12 sizes, rates and
    // formats, 13 name, 14 help, 15 path.
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    // Exactly fourteen commas must come before the path; an entry with fewer decodes to nothing.
    while (fields.size() < 14) {
        const std::size_t comma = entry.find(',', at);
        if (comma == std::string_view::npos)
            return std::nullopt;
        fields.push_back(entry.substr(at, comma - at));
        at = comma + 1;
    }
    std::string_view rest = entry.substr(at);
    // The path ends at the next comma or semicolon, so anything after it is ignored.
    rest = rest.substr(0, rest.find_first_of(",;"));

    TConnData data;
    // The header sizes are three-bit fields of this number; e.g. 0x4302 gives bits 8-10 = 3 for O
    // > T and bits 12-14 = 4 for T > O.
    const std::int32_t parameters = Lenient_Int(Trim_View(fields[1]), -1);
    data.DimHeaderOT = static_cast<std::uint8_t>((parameters >> 8) & 7);
    data.DimHeaderTO = static_cast<std::uint8_t>((parameters >> 12) & 7);
    data.ConnName = Trim(fields[12]);
    data.HelpStr = Trim(fields[13]);
    data.NumClass = 0;

    std::string path;
    // Quotation marks are dropped so quoted pieces of the path read as plain hex bytes.
    for (char c : rest)
        if (c != '"')
            path += c;
    const std::vector<std::uint8_t> bytes = Path_Bytes(Trim_View(path));
    // The path must start class, value, instance, value; bytes[3] is the instance for both
    // directions until a second instance segment is found.
    if (bytes.size() < 8 || bytes[0] != kClassSegment || bytes[2] != kInstanceSegment)
        return std::nullopt;
    data.InstanceOT = data.InstanceTO = bytes[3];

    // The first connection point after the class and instance is the O > T point.
    const std::size_t point_ot =
        Find_Segment(bytes, 4, kConnectionPointSegment, kConnectionPointSegment);
    const auto conn_point_ot = Value_After(bytes, point_ot);
    if (!conn_point_ot)
        return std::nullopt;
    data.ConnPointOT = *conn_point_ot;

    // After the O > T point comes either a second connection point, the T > O point with the
    // shared instance, or a second instance, whose own connection point follows.
    const std::size_t next =
        Find_Segment(bytes, point_ot + 2, kInstanceSegment, kConnectionPointSegment);
    const auto next_value = Value_After(bytes, next);
    if (!next_value)
        return std::nullopt;
    // E.g. 20 04 24 65 2C 96 2C 64 gives instance 101 both ways, O > T point 150 and T > O point
    // 100.
    if (bytes[next] == kConnectionPointSegment) {
        data.ConnPointTO = *next_value;
        return data;
    }
    // E.g. 20 04 24 65 2C 96 24 66 2C 64 gives T > O instance 102 and T > O point 100.
    data.InstanceTO = *next_value;
    const auto conn_point_to = Value_After(
        bytes, Find_Segment(bytes, next + 2, kConnectionPointSegment, kConnectionPointSegment));
    if (!conn_point_to)
        return std::nullopt;
    data.ConnPointTO = *conn_point_to;
    return data;
}

namespace {

// The [Connection Manager] section read line by line: entries joined from their continuation
// lines, decoded as they end and handed to the sink.
class ConnectionSectionReader {
public:
    explicit ConnectionSectionReader(const ConnectionSink &sink) : m_sink(sink) {}

    void Take_Line(std::string_view raw) {
        std::string_view line = Trim_View(raw);
        // Everything from '$' on is a comment and is dropped before any other test.
        if (const std::size_t comment = line.find('$'); comment != std::string_view::npos)
            line = Trim_View(line.substr(0, comment));
        if (line.empty())
            return;
        // Lines before the section header are skipped; the header may stand anywhere within its
        // line.
        if (!m_in_section) {
            m_in_section = line.find("[Connection Manager]") != std::string_view::npos;
            return;
        }
        // A new section ends this one: the pending entry is decoded first, and later lines are
        // skipped until [Connection Manager] appears again.
        if (line.front() == '[') {
            Decode_Pending();
            m_in_section = false;
        } else if (line.find("Connection") == std::string_view::npos) {
            m_pending.append(line);
        } else {
            Decode_Pending();
            const std::size_t equals = line.find('=');
            // Only the text after '=' is kept; a Connection line without '=' leaves nothing
            // pending, so the lines after it form a fresh entry.
            if (equals != std::string_view::npos)
                m_pending = Trim_View(line.substr(equals + 1));
        }
    }

    // The number of connections decoded.
    int Finish() {
        // Decodes the last entry, which no following line has closed.
        Decode_Pending();
        return m_count;
    }

private:
    void Decode_Pending() {
        if (m_pending.empty())
            return;
        if (std::optional<TConnData> data = DecodeConnStr(m_pending)) {
            // Only entries that decode are counted, so skipped entries leave no gap in the
            // numbering.
            data->ConnIndex = ++m_count;
            m_sink(*data);
        }
        m_pending.clear();
    }

    // Held by reference: the sink must outlive the reader, which each caller here ensures by
    // keeping it in its own frame.
    const ConnectionSink &m_sink;
    int m_count = 0;
    std::string m_pending;
    bool m_in_section = false;
};

} // namespace

std::vector<TConnData> Read_Connections(std::string_view text) {
    std::vector<TConnData> list;
    // A named local, so the reader's reference to it stays valid through the whole read.
    const ConnectionSink sink = [&list](const TConnData &data) { list.push_back(data); };
    ConnectionSectionReader reader(sink);
    For_Each_Line(text, [&reader](std::string_view line) { reader.Take_Line(line); });
    reader.Finish();
    return list;
}

Result<int> Read_EDS_Connections(const std::filesystem::path &path, const ConnectionSink &sink) {
    Result<std::string> bytes = Read_File_Bytes(path);
    // A read failure is returned with its error, and nothing reaches the sink.
    if (!bytes)
        return Failure{bytes.error()};
    // Decoded a line at a time: the file's bytes and one entry are all that is held.
    ConnectionSectionReader reader(sink);
    For_Each_Decoded_Line(*bytes, [&reader](std::string_view line) { reader.Take_Line(line); });
    return reader.Finish();
}

Result<std::vector<TConnData>> Read_EDS_Connections(const std::filesystem::path &path) {
    std::vector<TConnData> list;
    // The list form is built on the sink form, so both read and decode a file the same way.
    Result<int> read =
        Read_EDS_Connections(path, [&list](const TConnData &data) { list.push_back(data); });
    if (!read)
        return Failure{read.error()};
    return list;
}

std::string Without_EDS_Quotes(std::string_view text) {
    // Only a pair enclosing the whole text is removed; a lone or inner quotation mark stays.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

ConnectionCells Connection_Cells(const TConnData &c) {
    // A decoded O > T size of 4 or T > O size of 0 also shows as "Default", the same as an
    // undecoded record.
    return {"Connection" + std::to_string(c.ConnIndex),
            Without_EDS_Quotes(c.ConnName),
            Without_EDS_Quotes(c.HelpStr),
            std::to_string(c.InstanceOT),
            std::to_string(c.ConnPointOT),
            std::to_string(c.InstanceTO),
            std::to_string(c.ConnPointTO),
            c.DimHeaderOT == 4 ? std::string("Default") : std::to_string(c.DimHeaderOT),
            c.DimHeaderTO == 0 ? std::string("Default") : std::to_string(c.DimHeaderTO)};
}

} // namespace gx
