#pragma once

#include "common/function_ref.h"
#include "common/result.h"
#include "common/row_alignment.h"
#include "project/project_files.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gx {

class ProjectContext;

// A document as its editor shows it, for comparing two versions of it: the parameters by key,
// every table by row and cell as compared.

struct ParameterView {
    std::string key;
    std::string caption;
    std::string value;
};

// What a cell shows where that is not its compared text (a check box the device reads otherwise
// than the editor), and the note on it.
struct ShownCell {
    std::string shown;
    std::string note;
};

struct TableView {
    std::string name{};
    std::string caption{};
    std::vector<std::string> columns{};    // captions of the stored columns
    std::vector<std::string> attributes{}; // their attributes, in the same order
    // rows[i] is row i + 1, one cell per stored column, as compared: a check box by its two
    // readings, every other cell as its text.
    std::vector<AlignedRow> rows{};
    // The few cells that show something else than their compared text, by row and column
    // index: most tables have none, so that a view costs one text per cell.
    std::map<std::pair<std::size_t, std::size_t>, ShownCell> shown{};
    // The row number is the row's identity (a channel, a byte of a slave): rows are compared
    // number by number, never realigned around inserted or deleted rows.
    bool fixed_rows = false;
    // The cells of a row as a reset leaves it. A fixed row that one side lacks (fewer
    // channels) and the other holds as reset is not listed: the count's own change shows.
    AlignedRow reset{};
};

struct DocumentView {
    std::vector<ParameterView> parameters;
    std::vector<TableView> tables;
};

// One side of a comparison: where its document is, and how its editor reads it.
struct DiffSide {
    std::filesystem::path file;
    const ProjectContext *context = nullptr; // the configuration folder; null: the file alone
    bool present = false;
};

// Reads one side of a document as its editor shows it; a document that is not present shows
// its editor's defaults. A document that exists but that its editor cannot read is a failure
// naming it.
Result<DocumentView> Read_Document_View(ProjectFile file, const DiffSide &side);

// Leaves out the parameters and table columns whose key or attribute `compared` refuses.
void Keep_Compared_Fields(DocumentView &view, FunctionRef<bool(std::string_view)> compared);

// Whether the comparison can read a document (every document of the registry's editors can;
// the registry test walks them).
bool Has_Diff_Reader(ProjectFile document);

// The caption the parameter window shows for a key of the parameter document: its panel's
// title and the label or box of the key's row, with the byte of an address
// ("OPC UA Server: IP Address, byte 4"); empty for a key that no panel of the model shows.
std::string Parameter_Caption(std::string_view key);

// A failure message that names the document: the editors' messages about a document's content
// do not.
std::string Named(const std::filesystem::path &file, const std::string &message);

} // namespace gx
