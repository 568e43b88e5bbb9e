#include "bacnet/ede_reader.h"

#include "bacnet/bacnet_objects.h"
#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "text/text_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace gx {

namespace {

constexpr int kTextNotText = 3570;
constexpr int kTextNoHeader = 3571;
constexpr int kTextShortLine = 3572;
constexpr int kTextTypeNotNumber = 3573;
constexpr int kTextInstanceNotNumber = 3574;
constexpr int kTextDeviceNotNumber = 3575;
constexpr int kTextMoreLinesLeftOut = 4196; // "... and %d more lines were not taken"

// The fields of the standard layout, in order.
enum Field {
    kKeyname,
    kDevice,
    kName,
    kType,
    kInstance,
    kDescription,
    kDefault,
    kMin,
    kMax,
    kSettable,
    kCov,
    kHiLimit,
    kLowLimit,
    kStateText,
    kUnit,
    kVendor,
    kFieldCount
};
constexpr int kMandatoryFields = 5;

// Column names as the tools write them, reduced to lower-case letters and digits.
struct FieldName {
    std::string_view name;
    Field field;
};
constexpr std::array<FieldName, 19> kFieldNames = {{
    {"keyname", kKeyname},
    {"deviceobjinstance", kDevice},
    {"objectname", kName},
    {"objecttype", kType},
    {"objectinstance", kInstance},
    {"description", kDescription},
    {"presentvaluedefault", kDefault},
    {"minpresentvalue", kMin},
    {"maxpresentvalue", kMax},
    {"settable", kSettable},
    {"commandable", kSettable},
    {"supportscov", kCov},
    {"supportcov", kCov},
    {"hilimit", kHiLimit},
    {"lowlimit", kLowLimit},
    {"statetextreference", kStateText},
    {"statetext", kStateText},
    {"unitcode", kUnit},
    {"vendorspecificaddress", kVendor},
}};

std::string Reduced_Name(std::string_view title) {
    std::string reduced;
    for (char c : title)
        if (std::isalnum(static_cast<unsigned char>(c)))
            reduced += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return reduced;
}

// The text of a header line without its leading "#" and blanks.
std::string_view Without_Comment(std::string_view line) {
    std::string_view text = Trim_View(line);
    if (!text.empty() && text.front() == '#')
        text = Trim_View(text.substr(1));
    return text;
}

// No layout of the file has more columns than this; a line's fields after it are not split
// out, so that a line of millions of ";" costs no more than a normal one.
constexpr std::size_t kMaxFields = 64;
// Lines refused with a note: after this many, the rest are only counted.
constexpr std::size_t kMaxNotes = 100;

std::vector<std::string_view> Split_Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (fields.size() < kMaxFields) {
        const std::size_t semicolon = line.find(';', start);
        if (semicolon == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, semicolon - start));
        start = semicolon + 1;
    }
    return fields;
}

// The next line of `rest` (ended by CR LF, LF or CR), taken off its front.
std::string_view Next_Line(std::string_view &rest) {
    const std::size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos) {
        rest = {};
        return line;
    }
    const std::size_t after =
        rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? end + 2 : end + 1;
    rest.remove_prefix(after);
    return line;
}

// The column of each field: by the title line's names when they give the five mandatory
// columns, else the standard order (-1: the file has no such column).
using ColumnMap = std::array<int, kFieldCount>;

std::optional<ColumnMap> Columns_By_Name(std::string_view title_line) {
    ColumnMap map;
    map.fill(-1);
    const std::vector<std::string_view> titles = Split_Fields(Without_Comment(title_line));
    for (std::size_t c = 0; c < titles.size(); ++c) {
        const std::string reduced = Reduced_Name(titles[c]);
        for (const FieldName &name : kFieldNames)
            if (name.name == reduced && map[name.field] < 0)
                map[name.field] = static_cast<int>(c);
    }
    for (int f = 0; f < kMandatoryFields; ++f)
        if (map[f] < 0)
            return std::nullopt;
    // A column the title line leaves without a name keeps its standard field, unless another
    // field was found there by name.
    for (int f = kMandatoryFields; f < kFieldCount; ++f) {
        if (map[f] >= 0 || std::find(map.begin(), map.end(), f) != map.end())
            continue;
        if (f >= static_cast<int>(titles.size()) ||
            Trim_View(titles[static_cast<std::size_t>(f)]).empty())
            map[f] = f;
    }
    return map;
}

bool Is_Y(std::string_view text) {
    return To_Upper_Ascii(text) == "Y";
}

// Reads a number field; an empty field gives -1 and is no failure.
bool Read_Number(std::string_view text, int &value) {
    if (text.empty()) {
        value = -1;
        return true;
    }
    std::int32_t number = 0;
    if (!Try_Lenient_Int(text, number))
        return false;
    value = number;
    return true;
}

} // namespace

Result<EdeContents> Read_EDE_Text(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos && !Starts_With(bytes, "\xFF\xFE") &&
        !Starts_With(bytes, "\xFE\xFF"))
        return Failure{Text(kTextNotText)};
    const std::string text = Decode_Text_File(bytes);
    if (text.find('\0') != std::string::npos)
        return Failure{Text(kTextNotText)};
    // The lines are taken one after the other from the text, never all at once: a file of
    // millions of short lines costs the text and the objects it holds.
    std::string_view unread = text;
    long long line_number = 0;
    // The header: the first "mandatory" line (a later one would be an object whose key
    // happens to start with that word).
    bool header = false;
    while (!unread.empty() && !header) {
        ++line_number;
        header = Starts_With(Without_Comment(Next_Line(unread)), "mandatory");
    }
    if (!header)
        return Failure{Text(kTextNoHeader)};

    std::optional<ColumnMap> by_name;
    if (!unread.empty()) {
        ++line_number;
        by_name = Columns_By_Name(Next_Line(unread));
    }

    EdeContents contents;
    long long left_out = 0; // refused lines beyond the notes kept
    auto note = [&contents, &left_out](std::string text) {
        if (contents.notes.size() < kMaxNotes)
            contents.notes.push_back(std::move(text));
        else
            ++left_out;
    };
    while (!unread.empty()) {
        ++line_number;
        const std::string_view line = Trim_View(Next_Line(unread));
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string_view> fields = Split_Fields(line);
        auto field = [&](Field f) -> std::string {
            const int column = by_name ? (*by_name)[f] : static_cast<int>(f);
            if (column < 0 || column >= static_cast<int>(fields.size()))
                return {};
            if (!by_name && f == kVendor) {
                // The standard order: the rest of the line, without one trailing ";".
                std::string_view rest = line;
                for (int k = 0; k < kVendor; ++k)
                    rest = rest.substr(rest.find(';') + 1);
                if (!rest.empty() && rest.back() == ';')
                    rest.remove_suffix(1);
                return Trim(rest);
            }
            return Trim(fields[static_cast<std::size_t>(column)]);
        };
        const int last_mandatory =
            by_name ? std::max({(*by_name)[kKeyname], (*by_name)[kDevice], (*by_name)[kName],
                                (*by_name)[kType], (*by_name)[kInstance]})
                    : kMandatoryFields - 1;
        if (static_cast<int>(fields.size()) <= last_mandatory) {
            note(Text_Format(kTextShortLine, {line_number}));
            continue;
        }
        TBACnet_Var var;
        if (!Read_Number(field(kType), var.object_type) || field(kType).empty()) {
            note(Text_Format(kTextTypeNotNumber, {line_number}));
            continue;
        }
        if (!Read_Number(field(kInstance), var.object_instance) || field(kInstance).empty()) {
            note(Text_Format(kTextInstanceNotNumber, {line_number}));
            continue;
        }
        if (!Read_Number(field(kDevice), var.device_obj_instance)) {
            note(Text_Format(kTextDeviceNotNumber, {line_number}));
            continue;
        }
        if (!Is_Importable_Object_Type(var.object_type))
            continue;
        var.keyname = field(kKeyname);
        var.object_name = field(kName);
        var.description = field(kDescription);
        var.present_value_default = field(kDefault);
        var.min_present_value = field(kMin);
        var.max_present_value = field(kMax);
        var.commandable = Is_Y(field(kSettable));
        var.support_COV = Is_Y(field(kCov));
        var.hi_limit = field(kHiLimit);
        var.low_limit = field(kLowLimit);
        var.stete_text_reference = field(kStateText);
        var.unit_code = field(kUnit);
        var.vendor_specific_address = field(kVendor);
        var.import = true;
        var.read = true;
        var.write = var.commandable;
        contents.vars.push_back(std::move(var));
    }
    if (left_out > 0)
        contents.notes.push_back(Text_Format(kTextMoreLinesLeftOut, {left_out}));
    return contents;
}

Result<EdeContents> Read_EDE_File(const std::filesystem::path &path) {
    Result<std::string> bytes = Read_File_Bytes(path);
    if (!bytes)
        return Failure{bytes.error()};
    return Read_EDE_Text(*bytes);
}

std::vector<std::string> EDE_Var_Fields(const TBACnet_Var &var) {
    auto flag = [](bool set) { return std::string(set ? "Y" : "N"); };
    return {var.keyname,
            std::to_string(var.device_obj_instance),
            var.object_name,
            std::to_string(var.object_type),
            std::to_string(var.object_instance),
            var.description,
            var.present_value_default,
            var.min_present_value,
            var.max_present_value,
            flag(var.commandable),
            flag(var.support_COV),
            var.hi_limit,
            var.low_limit,
            var.stete_text_reference,
            var.unit_code,
            var.vendor_specific_address,
            flag(var.import),
            flag(var.read),
            flag(var.write)};
}

} // namespace gx
