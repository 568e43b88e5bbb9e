#include "tables/rule_tables.h"

#include "common/xml_doc.h"
#include "tables/attribute_columns.h"
#include "text/text_table.h"

namespace gx {

namespace {

// Texts of the message of an incomplete document.
constexpr int kTextMissingAttributeRow = 1307;
constexpr int kTextMissingAttributeName = 1308;
constexpr int kTextMissingAttributeEnd = 1309;

} // namespace

Status RuleTables::Load(const ProjectContext &context) {
    Reset_State();
    On_Show(context);
    const Status loaded = Load_File(context.Path(m_schema.file));
    // Values the show took from an unreadable parameter document are defaults, not the
    // configuration's: the tables are shown, but the load says so.
    if (loaded && context.Parameters_Failure())
        return Failure{*context.Parameters_Failure()};
    return loaded;
}

Status RuleTables::Load(const std::filesystem::path &path) {
    Reset_State();
    return Load_File(path);
}

Status RuleTables::Load_File(const std::filesystem::path &path) {
    if (path.empty()) {
        Reset_Cells();
        On_Loaded();
        return Status::Ok();
    }
    auto doc = Load_Xml_File_If_Present(path);
    if (!doc || !*doc) {
        // Unreadable (reported; the tables keep their defaults, and the window asks before a
        // save replaces the document) or missing (no failure).
        m_unreadable = !doc;
        Reset_Cells();
        On_Loaded();
        return doc ? Status::Ok() : Status(Failure{doc.error()});
    }
    return Load_Document(**doc);
}

Status RuleTables::Load_Document(const pugi::xml_document &doc) {
    // Keeps what On_Show set up (row counts, key, limits): only the cells start again.
    Reset_Cells();
    Drop_Surplus_Rows();
    Status status = Status::Ok();
    const pugi::xml_node root = Document_Root(doc);
    std::vector<const char *> values;
    for (int t = 0; t < Table_Count() && status.ok(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        const pugi::xml_node section =
            schema.section.empty() ? root : Child_Element(root, schema.section);
        pugi::xml_node holder; // made at the table's first surplus row
        const AttributeColumns attribute_columns(schema);
        int row = 0;
        for (pugi::xml_node element = section.first_child(); element;
             element = element.next_sibling()) {
            if (element.type() != pugi::node_element ||
                (schema.named_rows_only && schema.row_element != element.name()))
                continue;
            if (++row > Row_Count(t)) {
                if (!holder)
                    holder = Surplus_Holder(t);
                holder.append_copy(element);
                ++m_surplus_counts[static_cast<std::size_t>(t)];
                continue;
            }
            // The whole row is read before a cell is written, so a row that stops the load
            // stays in its reset state.
            attribute_columns.Read(element, values);
            for (int c = 1; c < schema.Column_Count() && status.ok(); ++c) {
                const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
                if (column.attribute.empty() || values[static_cast<std::size_t>(c)] != nullptr ||
                    column.missing)
                    continue;
                const std::string &place = schema.section.empty() ? m_schema.root : schema.section;
                status = Failure{Text_Format(kTextMissingAttributeRow, {row}) + place +
                                 Text(kTextMissingAttributeName) + column.attribute +
                                 Text(kTextMissingAttributeEnd)};
            }
            if (!status.ok())
                break;
            // The row's cells are written in place: no text is copied twice.
            std::string *cells = grid(t).Row_Cells(row);
            for (int c = 1; c < schema.Column_Count(); ++c) {
                const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
                std::string &cell = cells[c];
                if (column.attribute.empty())
                    cell = column.new_row;
                else if (const char *value = values[static_cast<std::size_t>(c)])
                    Load_Cell(t, row, c, value, cell);
                else
                    cell = *column.missing;
            }
            On_Row_Loaded(t, row, element);
        }
    }
    On_Loaded();
    return status;
}

Status Load_Rule_Document(RuleTables &tables, const std::filesystem::path &path) {
    const ProjectContext context(path.parent_path());
    const bool own_name =
        tables.schema().file != ProjectFile::Count && context.Path(tables.schema().file) == path;
    return own_name ? tables.Load(context) : tables.Load(path);
}

std::optional<CheckFailure> Check_Rule_Document(RuleTables &tables,
                                                const std::filesystem::path &path) {
    if (Status loaded = Load_Rule_Document(tables, path); !loaded)
        return Document_Failure(loaded.error());
    return tables.Controllo_dati();
}

} // namespace gx
