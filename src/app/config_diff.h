#pragma once

#include "app/diff_document_view.h"
#include "common/result.h"
#include "project/project_files.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The differences between two configurations, document by document, as their editors read
// them (never as XML text): the parameters by key, every table (the OPC UA variables, each
// rule table of the editor registry, every nested table, per node) by row and cell. Captions are
// the ones the windows show, from the text table of the moment.
//
// A document that exists on one side only is compared with what its editor shows when it is
// missing (its defaults), so the differences list what the document adds or takes away. A
// document missing on both sides is not compared.

enum class DiffChange { Changed, Added, Removed };

// The change as scripts read it: "changed", "added" or "removed".
std::string_view Diff_Change_Word(DiffChange change);

// One cell: the column's caption as the table's header shows it and the attribute that stores
// it. An added row carries only new values, a removed row only old ones.
// A check box shows the editor's reading ("Y" or "N") where the device reads it the same way;
// where the device reads it otherwise, the stored text, and `note` says how the device reads
// it ("the device reads it as not ticked").
struct CellChange {
    std::string column{};
    std::string attribute{};
    std::string old_value{};
    std::string new_value{};
    std::string note{};
};

// A row of a table. Rows keep the numbers their tables give them; a changed row may have moved
// (rows inserted or deleted above it), so it carries both numbers.
struct RowChange {
    DiffChange change = DiffChange::Changed;
    int old_row = 0; // 0 for an added row
    int new_row = 0; // 0 for a removed row
    // Changed: the cells that differ. Added, removed: every cell of the row.
    std::vector<CellChange> cells{};
};

struct TableChange {
    std::string table{};   // its name in the document ("Modbus_Read"): stable for scripts
    std::string caption{}; // its caption in its window: the tab, or the window's title
    std::vector<RowChange> rows{};
};

struct ParameterChange {
    std::string key;     // element of the parameter document
    std::string caption; // the parameter window's panel and label ("OPC UA Server: Port")
    std::string old_value;
    std::string new_value;
};

struct DocumentDiff {
    std::string document; // file name ("ParGen.xml")
    DiffChange change = DiffChange::Changed;
    std::vector<ParameterChange> parameters; // in document order
    std::vector<TableChange> tables;         // in the editor's order of its tables
    // Differences the comparison tells in words, one a line (a comparison with a device: a row
    // the window shows enabled that the device does not serve).
    std::vector<std::string> notes{};
};

struct ConfigurationDiff {
    // The documents that differ, in the configuration's document order.
    std::vector<DocumentDiff> documents;

    bool Differ() const { return !documents.empty(); }
};

// What a comparison covers. The default is everything; a comparison with what a device holds
// covers only what its images carry.
struct DiffScope {
    std::vector<ProjectFile> documents; // empty: every document of the registry
    // Whether a parameter key or a table column (by its attribute) of a document is compared;
    // empty: every one.
    std::function<bool(ProjectFile document, std::string_view field)> field;
};

// Compares the documents of two configuration folders, each read with its own folder (so the
// values an editor takes from the folder's other documents apply). A folder that cannot be
// read, or a document that exists but that its editor cannot read (not readable, not
// well-formed, incomplete), is a failure naming it with the reason.
Result<ConfigurationDiff> Diff_Configurations(const std::filesystem::path &old_dir,
                                              const std::filesystem::path &new_dir,
                                              const DiffScope &scope = {});

// Compares two versions of one document given as files (version control hands over single
// files), each read alone: values an editor would take from the configuration's other
// documents take their defaults. A side without a file (nothing) is a document that does not
// exist; a file that cannot be read is a failure.
Result<ConfigurationDiff> Diff_Document_Files(ProjectFile document,
                                              const std::optional<std::filesystem::path> &old_file,
                                              const std::optional<std::filesystem::path> &new_file);

// The document a file name stands for: a document's own name ("ParGen.xml"), or a name that
// ends with "_" and a document's name, as version control names its temporary copies
// ("Xq3Zb1_ParGen.xml"); nothing for any other name.
std::optional<ProjectFile> Document_Of_File_Name(std::string_view file_name);

} // namespace gx
