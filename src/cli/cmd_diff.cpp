/*
 * Implements gx114 diff in four modes: two configuration folders, two documents, a folder against
 * a device's images, or git's external diff driver with --git. Parse reads the options, and Diff
 * sends each mode to its comparison. Each mode yields a ConfigurationDiff, which Print writes as
 * text lines (Diff_Text) or as one JSON object (Diff_Json). Exit codes are kExitUsage for usage
 * errors and kExitCannotCompare when a side cannot be read or the output cannot be written. A
 * difference gives kExitDiffer in every mode except --git; no difference gives 0.
 */
#include "cli/commands.h"

#include "app/config_diff.h"
#include "app/device_diff.h"
#include "cli/device_address.h"
#include "common/file_io.h"
#include "common/json_text.h"
#include "common/printable_text.h"
#include "device/device_reader.h"
#include "project/model_profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

// Returned only when Print is called with differ_exit set.
constexpr int kExitDiffer = 1;
// Separates the old value from the new one in the text output.
constexpr std::string_view kArrow = " \u2192 ";
// What git hands a diff driver in place of a file that one side does not have.
constexpr std::string_view kNoFile = "/dev/null";

// ---- Text: one line per difference, every line whole in itself ----

std::string Row_Place(const TableChange &table, const RowChange &row) {
    // A removed row shows its old number, e.g. "Caption, row 4". A changed row moved from 4 to 6
    // shows "Caption, row 6 (was 4)". Any other row shows its new number alone.
    std::string place = Printable(table.caption) + ", row ";
    if (row.change == DiffChange::Removed)
        return place + std::to_string(row.old_row);
    place += std::to_string(row.new_row);
    if (row.change == DiffChange::Changed && row.old_row != row.new_row)
        place += " (was " + std::to_string(row.old_row) + ")";
    return place;
}

// Values are quoted (Printable_Quoted), so that an empty value and blanks around one show and
// nothing a document or a device holds can act on the terminal or forge a line.
std::string Diff_Text(const ConfigurationDiff &diff) {
    // For each document: its name and change word, then parameter lines, row lines and notes, each
    // difference on a line of its own.
    std::string text;
    for (const DocumentDiff &document : diff.documents) {
        // Names come from the documents and from git (a path in the repository): filtered as
        // the values are.
        text += Printable(document.document) + ": " +
                std::string(Diff_Change_Word(document.change)) + '\n';
        for (const ParameterChange &parameter : document.parameters) {
            const std::string key = Printable(parameter.key);
            text +=
                "  " +
                (parameter.caption.empty() ? key : Printable(parameter.caption) + " (" + key + ")");
            text += ": " + Printable_Quoted(parameter.old_value) + std::string(kArrow) +
                    Printable_Quoted(parameter.new_value) + '\n';
        }
        for (const TableChange &table : document.tables) {
            for (const RowChange &row : table.rows) {
                const std::string place = Row_Place(table, row);
                // A changed row gives one line per changed cell. Added and removed rows give a
                // single line listing all their cells.
                if (row.change == DiffChange::Changed) {
                    for (const CellChange &cell : row.cells)
                        text += "  " + place + ", " + Printable(cell.column) + ": " +
                                Printable_Quoted(cell.old_value) + std::string(kArrow) +
                                Printable_Quoted(cell.new_value) +
                                (cell.note.empty() ? "" : "; " + cell.note) + '\n';
                    continue;
                }
                text += "  " + place + ' ' + std::string(Diff_Change_Word(row.change)) + ':';
                const char *separator = " ";
                for (const CellChange &cell : row.cells) {
                    text += separator + Printable(cell.column) + ' ' +
                            Printable_Quoted(row.change == DiffChange::Added ? cell.new_value
                                                                             : cell.old_value);
                    if (!cell.note.empty())
                        text += " (" + cell.note + ")";
                    separator = ", ";
                }
                text += '\n';
            }
        }
        for (const std::string &note : document.notes)
            text += "  " + Printable(note) + '\n';
    }
    return text;
}

// ---- JSON: one object ----

std::string Json_Cell(const CellChange &cell, DiffChange change) {
    std::string out =
        "{\"column\":" + Json_String(cell.column) + ",\"attribute\":" + Json_String(cell.attribute);
    // Added cells have no "old" key and removed cells have no "new" key; changed cells carry both.
    if (change != DiffChange::Added)
        out += ",\"old\":" + Json_String(cell.old_value);
    if (change != DiffChange::Removed)
        out += ",\"new\":" + Json_String(cell.new_value);
    if (!cell.note.empty())
        out += ",\"note\":" + Json_String(cell.note);
    return out + "}";
}

std::string Json_Row(const RowChange &row) {
    std::string out = "{\"change\":\"" + std::string(Diff_Change_Word(row.change)) + "\"";
    // Row numbers follow the same rule: an added row has no old_row and a removed row has no
    // new_row.
    if (row.change != DiffChange::Added)
        out += ",\"old_row\":" + std::to_string(row.old_row);
    if (row.change != DiffChange::Removed)
        out += ",\"new_row\":" + std::to_string(row.new_row);
    out += ",\"cells\":[";
    for (std::size_t c = 0; c < row.cells.size(); ++c)
        out += (c > 0 ? "," : "") + Json_Cell(row.cells[c], row.change);
    return out + "]}";
}

std::string Json_Document(const DocumentDiff &document) {
    std::string out = "{\"document\":" + Json_String(document.document) + ",\"change\":\"" +
                      std::string(Diff_Change_Word(document.change)) + "\",\"parameters\":[";
    for (std::size_t p = 0; p < document.parameters.size(); ++p) {
        const ParameterChange &parameter = document.parameters[p];
        out += std::string(p > 0 ? "," : "") + "{\"key\":" + Json_String(parameter.key) +
               ",\"caption\":" + Json_String(parameter.caption) +
               ",\"old\":" + Json_String(parameter.old_value) +
               ",\"new\":" + Json_String(parameter.new_value) + "}";
    }
    out += "],\"tables\":[";
    for (std::size_t t = 0; t < document.tables.size(); ++t) {
        const TableChange &table = document.tables[t];
        out += std::string(t > 0 ? "," : "") + "{\"table\":" + Json_String(table.table) +
               ",\"caption\":" + Json_String(table.caption) + ",\"rows\":[";
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            out += (r > 0 ? "," : "") + Json_Row(table.rows[r]);
        out += "]}";
    }
    out += "]";
    // The "notes" key appears only when there are notes, while "parameters" and "tables" are
    // always present, even when empty.
    if (!document.notes.empty()) {
        out += ",\"notes\":[";
        for (std::size_t n = 0; n < document.notes.size(); ++n)
            out += (n > 0 ? "," : "") + Json_String(document.notes[n]);
        out += "]";
    }
    return out + "}";
}

// `scope`: what a comparison with a device leaves out; empty for two configurations.
std::string Diff_Json(const ConfigurationDiff &diff, std::string_view old_name,
                      std::string_view new_name, std::string_view scope) {
    std::string out = "{\"old\":" + Json_String(old_name) + ",\"new\":" + Json_String(new_name);
    if (!scope.empty())
        out += ",\"scope\":" + Json_String(scope);
    // "differ" follows diff.Differ() in every mode, even where the exit code ignores it. The
    // object ends with a newline.
    out += std::string(",\"differ\":") + (diff.Differ() ? "true" : "false") + ",\"documents\":[";
    for (std::size_t d = 0; d < diff.documents.size(); ++d)
        out += (d > 0 ? "," : "") + Json_Document(diff.documents[d]);
    return out + "]}\n";
}

// ---- The command ----

struct DiffArguments {
    bool json = false;
    bool git = false;
    // Set by --device to the HOST[:PORT] that follows it.
    std::optional<std::string> device;
    // What is left once options are removed: 7 values with --git, the folder with --device,
    // otherwise OLD and NEW.
    std::vector<std::string> operands;
};

constexpr std::string_view kUsage = "usage: gx114 diff [--json] OLD NEW\n"
                                    "       gx114 diff [--json] DIR --device HOST[:PORT]\n"
                                    "       gx114 diff --git PATH OLD-FILE OLD-HEX OLD-MODE "
                                    "NEW-FILE NEW-HEX NEW-MODE\n";

// The arguments, or nothing after a usage message.
std::optional<DiffArguments> Parse(const std::vector<std::string> &args, Io io) {
    DiffArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // After --git every argument is git's, whatever it looks like.
        if (parsed.git) {
            parsed.operands.push_back(arg);
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--git" && !parsed.device) {
            parsed.git = true;
        } else if (arg == "--device" && !parsed.device && i + 1 < args.size()) {
            parsed.device = args[++i];
        } else if (arg.size() > 1 && arg.starts_with("-")) {
            io.err << "gx114 diff: "
                   << (arg == "--device" ? "--device needs one HOST[:PORT]"
                                         : "unknown option " + Printable(arg))
                   << '\n'
                   << kUsage;
            return std::nullopt;
        } else {
            parsed.operands.push_back(arg);
        }
    }
    // --git wins over --device when choosing the expected operand count.
    const std::size_t wanted = parsed.git ? 7 : parsed.device ? 1 : 2;
    if (parsed.operands.size() != wanted) {
        io.err << kUsage;
        return std::nullopt;
    }
    return parsed;
}

// Writes the differences and gives the exit code: an output that cannot be written whole
// means the comparison did not reach its reader.
int Print(const ConfigurationDiff &diff, const DiffArguments &arguments, Io io,
          std::string_view old_name, std::string_view new_name, bool differ_exit,
          std::string_view scope = {}) {
    io.out << (arguments.json ? Diff_Json(diff, old_name, new_name, scope) : Diff_Text(diff));
    // Flushing before the stream test lets a write error still held in the buffer show up.
    io.out.flush();
    if (!io.out)
        return kExitCannotCompare;
    return diff.Differ() && differ_exit ? kExitDiffer : 0;
}

int Cannot_Compare(const std::string &message, Io io) {
    io.err << "gx114 diff: cannot compare: " << Printable_Lines(message) << '\n';
    return kExitCannotCompare;
}

// `--git PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE`: the document is the one
// PATH names; a side git gives as /dev/null does not have it.
int Git_Diff(const DiffArguments &arguments, Io io) {
    // Operands 1 and 4 are OLD-FILE and NEW-FILE. The hex and mode values are not used.
    const std::string &path = arguments.operands[0];
    // The kind comes from PATH's file name, because OLD-FILE and NEW-FILE need not carry the
    // document's name.
    const std::optional<ProjectFile> document =
        Document_Of_File_Name(Path_Text(Path_From_Utf8(path).filename()));
    if (!document)
        return Cannot_Compare(Printable(path) + " is not a document of a configuration", io);
    auto side = [](const std::string &file) -> std::optional<fs::path> {
        // This side has no such document, as when the file is added or deleted.
        if (file == kNoFile)
            return std::nullopt;
        return Path_From_Utf8(file);
    };
    Result<ConfigurationDiff> diff =
        Diff_Document_Files(*document, side(arguments.operands[1]), side(arguments.operands[4]));
    if (!diff)
        return Cannot_Compare(diff.error(), io);
    // Git names the file by its path in the repository.
    for (DocumentDiff &changed : diff->documents)
        changed.document = path;
    // The sides are named "a/PATH" and "b/PATH". differ_exit is false, so differences still exit
    // with 0.
    return Print(*diff, arguments, io, "a/" + path, "b/" + path, false);
}

// `DIR --device HOST[:PORT]`: the configuration against what the device's images hold, both
// as the images hold them. The first line (the object's "scope" in JSON) says what is left
// out, whether or not they differ.
int Device_Diff(const DiffArguments &arguments, Io io) {
    const std::optional<DeviceAddress> device = Parse_Device_Address(*arguments.device);
    // An address that cannot be parsed is a usage error, reported before anything is read.
    if (!device) {
        io.err << "gx114 diff: " << Printable(Not_A_Device_Address(*arguments.device)) << '\n'
               << kUsage;
        return kExitUsage;
    }
    // Checked before the folder and the device, so a model without device images never contacts a
    // device.
    if (!Model_Has_Device_Update(kModelProfile.model_code)) {
        io.err << "gx114 diff: no device image is defined for " << kModelProfile.model_code << '\n';
        return kExitUsage;
    }
    const std::string &dir = arguments.operands[0];
    if (const auto problem = Folder_Problem(dir))
        return Cannot_Compare(*problem, io);
    // The device is read only after the folder passes its check.
    Result<DeviceImages> images = Read_Device_At(*device);
    if (!images)
        return Cannot_Compare(images.error(), io);
    const Result<ConfigurationDiff> diff =
        Diff_With_Images(Path_From_Utf8(dir), std::move(images->bank1), std::move(images->bank2));
    if (!diff)
        return Cannot_Compare(diff.error(), io);
    // The scope line is written only in text form; in JSON the scope is the object's "scope"
    // field.
    if (!arguments.json)
        io.out << "Compared with the device at " << Printable(images->where) << " ("
               << Printable(images->identity)
               << ") as its images hold the configuration: " << kImageDiffScope
               << "; a variable's row is the device's, after \"was\" the configuration's.\n";
    // The old side is named by the folder and the new side by the device's address as it was
    // reached.
    return Print(*diff, arguments, io, dir, images->where, true, kImageDiffScope);
}

// What a command-line operand is: a folder, another file, or a failure with the reason.
enum class Operand { Folder, File };
Result<Operand> Operand_Kind(const std::string &operand) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder. A failure carries
    // strerror's text for errno.
    if (::stat(Path_From_Utf8(operand).c_str(), &st) != 0)
        return Failure{operand + " cannot be read: " + std::strerror(errno)};
    return S_ISDIR(st.st_mode) ? Operand::Folder : Operand::File;
}

} // namespace

int Diff(const std::vector<std::string> &args, Io io) {
    const std::optional<DiffArguments> arguments = Parse(args, io);
    if (!arguments)
        return kExitUsage;
    if (arguments->git)
        return Git_Diff(*arguments, io);
    if (arguments->device)
        return Device_Diff(*arguments, io);
    const std::string &old_name = arguments->operands[0];
    const std::string &new_name = arguments->operands[1];
    Result<Operand> old_kind = Operand_Kind(old_name);
    if (!old_kind)
        return Cannot_Compare(old_kind.error(), io);
    Result<Operand> new_kind = Operand_Kind(new_name);
    if (!new_kind)
        return Cannot_Compare(new_kind.error(), io);
    // A folder compared with a file is a usage error, not a failed comparison.
    if (*old_kind != *new_kind) {
        io.err << "gx114 diff: compare two configuration folders or two documents, not a folder "
                  "with a file\n"
               << kUsage;
        return kExitUsage;
    }
    const fs::path old_path = Path_From_Utf8(old_name);
    const fs::path new_path = Path_From_Utf8(new_name);
    if (*old_kind == Operand::Folder) {
        const Result<ConfigurationDiff> diff = Diff_Configurations(old_path, new_path);
        if (!diff)
            return Cannot_Compare(diff.error(), io);
        return Print(*diff, *arguments, io, old_name, new_name, true);
    }
    // Two documents: the kind is the one their names give (the new one's first).
    std::optional<ProjectFile> document = Document_Of_File_Name(Path_Text(new_path.filename()));
    if (!document)
        document = Document_Of_File_Name(Path_Text(old_path.filename()));
    if (!document) {
        io.err << "gx114 diff: neither " << Printable(old_name) << " nor " << Printable(new_name)
               << " is named as a document of a configuration (ParGen.xml, OPC_UA_Server.xml, "
                  "...)\n"
               << kUsage;
        return kExitUsage;
    }
    // Both paths are passed even when their names differ; only the kind comes from a name.
    const Result<ConfigurationDiff> diff = Diff_Document_Files(*document, old_path, new_path);
    if (!diff)
        return Cannot_Compare(diff.error(), io);
    return Print(*diff, *arguments, io, old_name, new_name, true);
}

} // namespace gx::cli
