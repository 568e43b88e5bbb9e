#include "params/panel_design.h"

#include "params/panel_sets.h"
#include "text/text_table.h"

namespace gx {

namespace {

const PanelDesign *Find_Design(const std::vector<PanelDesign> &designs, PanelId panel) {
    for (const PanelDesign &design : designs) {
        if (design.panel == panel)
            return &design;
    }
    return nullptr;
}

} // namespace

// The build's model's panels first, then the other models'. The other models' designs are made
// at the first question about one of their panels: a run of the build's model (the compile of
// its configuration, its parameter window) never asks, and making them costs more than the
// rest of such a run's parameter work.
const PanelDesign *Panel_Design(PanelId panel) {
    static const std::vector<PanelDesign> build_model = Build_Model_Designs();
    if (const PanelDesign *design = Find_Design(build_model, panel))
        return design;
    static const std::vector<PanelDesign> other_models = Family_Designs();
    return Find_Design(other_models, panel);
}

std::string Octet_Name(std::string_view stem, int octet) {
    return std::string(stem) + std::to_string(octet);
}

int List_Item_Count(const PanelRow &row) {
    return row.item_count > 0 ? row.item_count : static_cast<int>(row.items.size());
}

std::string List_Item_Text(const PanelRow &row, int index) {
    if (index < 0 || index >= List_Item_Count(row))
        return {};
    if (row.item_count > 0)
        return Text(row.first_item_text + index);
    return std::string(row.items[static_cast<std::size_t>(index)]);
}

int Row_Steps(const PanelRow &row) {
    return row.kind == RowKind::Memo ? 2 : 1;
}

std::vector<RowValue> Row_Values(const PanelRow &row) {
    std::vector<RowValue> values;
    const bool octets = row.kind == RowKind::Octets || row.kind == RowKind::Check_Octets;
    if (!row.check_key.empty() && !octets)
        values.push_back({std::string(row.check_key), row.check_default ? "1" : "0"});
    if (!row.edit_key.empty()) {
        if (octets) {
            for (int k = 0; k < 4; ++k)
                values.push_back({Octet_Name(row.edit_key, k + 1),
                                  std::string(row.octet_defaults[static_cast<std::size_t>(k)])});
        } else {
            values.push_back({std::string(row.edit_key), std::string(row.edit_default)});
        }
    }
    if (!row.check_key.empty() && octets)
        values.push_back({std::string(row.check_key), row.check_default ? "1" : "0"});
    if (!row.list_key.empty())
        values.push_back({std::string(row.list_key), std::to_string(row.list_default)});
    for (const GroupCheck &box : row.group)
        values.push_back({std::string(box.key), box.checked ? "1" : "0"});
    return values;
}

const PanelRow *Find_Row(const PanelDesign &design, std::string_view name) {
    for (const PanelRow &row : design.rows) {
        if (row.edit == name || row.check == name || row.list == name || row.label == name)
            return &row;
        for (const GroupCheck &box : row.group) {
            if (box.name == name)
                return &row;
        }
    }
    return nullptr;
}

} // namespace gx
