/*
 * Compares two configurations document by document, as the editors read them. Diff_Configurations
 * checks both folders, then for each registry document in scope that has a diff reader it builds a
 * DiffSide per folder, recording whether the document is present. Diff_Document reads both sides
 * with Read_Document_View and, if the scope asks, narrows both to the same fields. It then diffs
 * parameters by key and tables by name, pairing rows by number or aligning them by content. A
 * document with nothing to show is dropped, and the first read failure ends the whole comparison;
 * Diff_Document_Files runs the same path for one document given as files, with no folder context.
 */
#include "app/config_diff.h"

#include "common/file_io.h"
#include "project/project_context.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

namespace gx {

namespace {

namespace fs = std::filesystem;

// Returns the reason a folder cannot be used, or nothing when it can; a missing folder fails
// either at the status error or at the directory test.
std::optional<std::string> Folder_Problem(const fs::path &dir) {
    std::error_code error;
    const fs::file_status status = fs::status(dir, error);
    if (error)
        return Path_Text(dir) + " cannot be read: " + error.message();
    if (!fs::is_directory(status))
        return Path_Text(dir) + " cannot be read: " + std::strerror(ENOTDIR);
    return std::nullopt;
}

// Whether a document exists. A path whose state cannot be told counts as present, so that its
// reader reports why it cannot be read.
bool Exists(const fs::path &path) {
    // A status error of "no such file" counts as absent and any other error as present; without an
    // error, only a not_found type counts as absent.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error)
        return error != std::errc::no_such_file_or_directory;
    return status.type() != fs::file_type::not_found;
}

// ---- Comparing ----

std::vector<ParameterChange> Diff_Parameters(const DocumentView &old_view,
                                             const DocumentView &new_view) {
    // The keys are views into old_view's parameters, which stay unchanged while the map is used;
    // for a duplicate key, emplace keeps the first.
    std::map<std::string_view, const ParameterView *> old_values;
    for (const ParameterView &parameter : old_view.parameters)
        old_values.emplace(parameter.key, &parameter);
    std::vector<ParameterChange> changes;
    for (const ParameterView &parameter : new_view.parameters) {
        const auto found = old_values.find(parameter.key);
        // Only keys of the new side are walked, and a key the old side lacks compares as empty:
        // old missing and new "4840" is a change from "" to "4840", while old missing and new ""
        // is none.
        const std::string old_value = found != old_values.end() ? found->second->value : "";
        if (old_value != parameter.value)
            changes.push_back({parameter.key, parameter.caption, old_value, parameter.value});
    }
    return changes;
}

// A row shorter than the table reads as empty past its end, so rows of different lengths still
// compare cell by cell.
const std::string &Cell_Of(const AlignedRow &row, std::size_t column) {
    static const std::string kEmpty;
    return column < row.size() ? row[column] : kEmpty;
}

// The changes of one table; `old_table` or `new_table` is null when the table exists on one
// side only (a node of nested tables).
TableChange Diff_Table(const TableView *old_table, const TableView *new_table) {
    // At least one side must be non-null: the present side gives the name, caption, columns and
    // reset row, and kNoTable stands in for the absent one.
    static const TableView kNoTable;
    const TableView &shape = new_table != nullptr ? *new_table : *old_table;
    const TableView &before = old_table != nullptr ? *old_table : kNoTable;
    const TableView &after = new_table != nullptr ? *new_table : kNoTable;
    TableChange change{.table = shape.name, .caption = shape.caption};
    const std::size_t columns = shape.attributes.size();
    auto cell = [&](std::size_t c) {
        return CellChange{.column = shape.columns[c], .attribute = shape.attributes[c]};
    };
    // What a cell of a row shows, and its note: the compared text where the table keeps no
    // other.
    static const std::string kNoNote;
    // The shown map is keyed by (row index, column); index -1 (the absent side of an added or
    // removed row) finds nothing.
    auto shown_cell = [](const TableView &table, int index, std::size_t c) -> const ShownCell * {
        if (index < 0 || table.shown.empty())
            return nullptr;
        const auto found = table.shown.find({static_cast<std::size_t>(index), c});
        return found != table.shown.end() ? &found->second : nullptr;
    };
    // Only called with a real index, so the fallback to the stored text never indexes a missing
    // row.
    auto shown = [&](const TableView &table, int index, std::size_t c) -> const std::string & {
        const ShownCell *other = shown_cell(table, index, c);
        return other != nullptr ? other->shown
                                : Cell_Of(table.rows[static_cast<std::size_t>(index)], c);
    };
    auto note = [&](const TableView &table, int index, std::size_t c) -> const std::string & {
        const ShownCell *other = shown_cell(table, index, c);
        return other != nullptr ? other->note : kNoNote;
    };
    // The notes of both sides of a cell: the new side's as it stands, the old side's named so.
    auto notes_of = [&](int old_index, int new_index, std::size_t c) -> std::string {
        const std::string &before_note = note(before, old_index, c);
        const std::string &after_note = note(after, new_index, c);
        if (before_note.empty())
            return after_note;
        const std::string old_note = "before, " + before_note;
        return after_note.empty() ? old_note : after_note + "; " + old_note;
    };
    // Tables with fixed rows pair row N with row N; others are aligned by the content of their
    // columns, so inserted or deleted rows do not show as changes to every row below them.
    const std::vector<RowPairing> pairs =
        shape.fixed_rows ? Pair_Rows_By_Number(before.rows.size(), after.rows.size())
                         : Align_Rows(before.rows, after.rows, columns);
    for (const RowPairing &pair : pairs) {
        RowChange row;
        if (pair.old_index >= 0 && pair.new_index >= 0) {
            const AlignedRow &a = before.rows[static_cast<std::size_t>(pair.old_index)];
            const AlignedRow &b = after.rows[static_cast<std::size_t>(pair.new_index)];
            for (std::size_t c = 0; c < columns; ++c) {
                // Equality is judged on the stored text; the shown text and note only describe a
                // cell already found to differ.
                if (Cell_Of(a, c) == Cell_Of(b, c))
                    continue;
                CellChange changed = cell(c);
                changed.old_value = shown(before, pair.old_index, c);
                changed.new_value = shown(after, pair.new_index, c);
                changed.note = notes_of(pair.old_index, pair.new_index, c);
                row.cells.push_back(std::move(changed));
            }
            // A paired row with no differing cell is not listed.
            if (row.cells.empty())
                continue;
            row.change = DiffChange::Changed;
        } else if (pair.old_index >= 0) {
            row.change = DiffChange::Removed;
            const AlignedRow &a = before.rows[static_cast<std::size_t>(pair.old_index)];
            // In a fixed-row table, a row equal to the table's reset row is not listed as removed;
            // the added branch does the same.
            if (shape.fixed_rows && a == shape.reset)
                continue;
            for (std::size_t c = 0; c < columns; ++c) {
                CellChange removed = cell(c);
                removed.old_value = shown(before, pair.old_index, c);
                removed.note = notes_of(pair.old_index, -1, c);
                row.cells.push_back(std::move(removed));
            }
        } else {
            row.change = DiffChange::Added;
            const AlignedRow &b = after.rows[static_cast<std::size_t>(pair.new_index)];
            if (shape.fixed_rows && b == shape.reset)
                continue;
            for (std::size_t c = 0; c < columns; ++c) {
                CellChange added = cell(c);
                added.new_value = shown(after, pair.new_index, c);
                added.note = notes_of(-1, pair.new_index, c);
                row.cells.push_back(std::move(added));
            }
        }
        // Indices become 1-based row numbers, so the -1 of an absent side becomes the 0 the header
        // gives added and removed rows.
        row.old_row = pair.old_index + 1;
        row.new_row = pair.new_index + 1;
        change.rows.push_back(std::move(row));
    }
    return change;
}

std::vector<TableChange> Diff_Tables(const DocumentView &old_view, const DocumentView &new_view) {
    std::vector<TableChange> changes;
    // A table whose diff has no rows is left out of the result.
    auto keep = [&changes](TableChange change) {
        if (!change.rows.empty())
            changes.push_back(std::move(change));
    };
    auto find = [](const DocumentView &view, const std::string &name) -> const TableView * {
        for (const TableView &table : view.tables)
            if (table.name == name)
                return &table;
        return nullptr;
    };
    // The order is the new side's tables as it lists them, then the tables found only on the old
    // side; names are matched by a linear search.
    for (const TableView &table : new_view.tables)
        keep(Diff_Table(find(old_view, table.name), &table));
    for (const TableView &table : old_view.tables)
        if (find(new_view, table.name) == nullptr)
            keep(Diff_Table(&table, nullptr));
    return changes;
}

// The differences of one document, or nothing when the editors see no difference.
Result<std::optional<DocumentDiff>> Diff_Document(ProjectFile file, const DiffSide &old_side,
                                                  const DiffSide &new_side,
                                                  const DiffScope &scope) {
    // The old side is read first, so a failure there is reported even when the new side would fail
    // too.
    Result<DocumentView> old_view = Read_Document_View(file, old_side);
    if (!old_view)
        return Failure{old_view.error()};
    Result<DocumentView> new_view = Read_Document_View(file, new_side);
    if (!new_view)
        return Failure{new_view.error()};
    // Both views are narrowed with the same predicate, so a field left out never shows as added or
    // removed.
    if (scope.field) {
        auto compared = [&](std::string_view field) { return scope.field(file, field); };
        Keep_Compared_Fields(*old_view, compared);
        Keep_Compared_Fields(*new_view, compared);
    }
    // A missing old side makes the document Added and a missing new side Removed; callers never
    // pass two missing sides.
    DocumentDiff diff{.document = std::string(Project_File_Name(file)),
                      .change = !old_side.present   ? DiffChange::Added
                                : !new_side.present ? DiffChange::Removed
                                                    : DiffChange::Changed,
                      .parameters = Diff_Parameters(*old_view, *new_view),
                      .tables = Diff_Tables(*old_view, *new_view),
                      .notes = {}};
    // Only a Changed document with no differences becomes nothing; an added or removed document is
    // kept even with empty lists.
    if (diff.change == DiffChange::Changed && diff.parameters.empty() && diff.tables.empty())
        return std::optional<DocumentDiff>();
    return std::optional<DocumentDiff>(std::move(diff));
}

// An empty document list puts every document in scope.
bool In_Scope(ProjectFile file, const DiffScope &scope) {
    return scope.documents.empty() ||
           std::find(scope.documents.begin(), scope.documents.end(), file) != scope.documents.end();
}

} // namespace

// Changed breaks out of the switch, so it and any value outside the enum both give "changed".
std::string_view Diff_Change_Word(DiffChange change) {
    switch (change) {
    case DiffChange::Added:
        return "added";
    case DiffChange::Removed:
        return "removed";
    case DiffChange::Changed:
        break;
    }
    return "changed";
}

// The longest matching name wins. For "Xq3Zb1_ParGen.xml" (17 characters) and "ParGen.xml" (10),
// the name is a suffix and the character at 17 - 10 - 1 = 6 is '_', so the file counts as a copy.
std::optional<ProjectFile> Document_Of_File_Name(std::string_view file_name) {
    std::optional<ProjectFile> found;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < kProjectFileCount; ++i) {
        const std::string_view name = kProjectFileNames[i];
        const bool own = file_name == name;
        const bool copy = file_name.size() > name.size() && file_name.ends_with(name) &&
                          file_name[file_name.size() - name.size() - 1] == '_';
        if ((own || copy) && name.size() > longest) {
            found = static_cast<ProjectFile>(i);
            longest = name.size();
        }
    }
    return found;
}

Result<ConfigurationDiff> Diff_Configurations(const fs::path &old_dir, const fs::path &new_dir,
                                              const DiffScope &scope) {
    // Both folders are checked before any document is read, so a bad folder is reported without
    // partial work.
    for (const fs::path &dir : {old_dir, new_dir})
        if (const std::optional<std::string> problem = Folder_Problem(dir))
            return Failure{*problem};
    // Each side is read with its own folder's context, so values an editor takes from other
    // documents come from the same folder.
    const ProjectContext old_context(old_dir);
    const ProjectContext new_context(new_dir);
    ConfigurationDiff result;
    for (std::size_t i = 0; i < kProjectFileCount; ++i) {
        const auto file = static_cast<ProjectFile>(i);
        if (!In_Scope(file, scope) || !Has_Diff_Reader(file))
            continue;
        // A path whose state cannot be told counts as present, so the reader is run and reports
        // the reason it fails.
        const DiffSide old_side{old_context.Path(file), &old_context,
                                Exists(old_context.Path(file))};
        const DiffSide new_side{new_context.Path(file), &new_context,
                                Exists(new_context.Path(file))};
        // A document missing from both folders is not compared.
        if (!old_side.present && !new_side.present)
            continue;
        Result<std::optional<DocumentDiff>> diff = Diff_Document(file, old_side, new_side, scope);
        // The first failing document ends the comparison, and the documents already compared are
        // discarded.
        if (!diff)
            return Failure{diff.error()};
        if (*diff)
            result.documents.push_back(std::move(**diff));
    }
    return result;
}

Result<ConfigurationDiff> Diff_Document_Files(ProjectFile document,
                                              const std::optional<fs::path> &old_file,
                                              const std::optional<fs::path> &new_file) {
    // A file named on the command line must be there: only an explicit "no file" is a
    // document that does not exist.
    for (const std::optional<fs::path> &file : {old_file, new_file}) {
        // Only an explicit "no file" stands for an absent document; a named path must exist.
        if (!file || Exists(*file))
            continue;
        return Failure{Path_Text(*file) + " cannot be read: " + std::strerror(ENOENT)};
    }
    // With no project context, values an editor would take from other documents take their
    // defaults; an absent side carries an empty path.
    const DiffSide old_side{old_file.value_or(fs::path()), nullptr, old_file.has_value()};
    const DiffSide new_side{new_file.value_or(fs::path()), nullptr, new_file.has_value()};
    ConfigurationDiff result;
    if (!old_side.present && !new_side.present)
        return result;
    // An empty scope compares every field of the document.
    Result<std::optional<DocumentDiff>> diff = Diff_Document(document, old_side, new_side, {});
    if (!diff)
        return Failure{diff.error()};
    if (*diff)
        result.documents.push_back(std::move(**diff));
    return result;
}

} // namespace gx
