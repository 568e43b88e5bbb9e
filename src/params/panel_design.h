#pragma once

#include "params/panels.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The controls of a panel described as data: one row per line of the panel, top to bottom.
// The window builds its widgets from these rows, binds each to its parameter key, fills their
// captions and hints from the text table, and lays them out by the rules of the panel.
enum class RowKind {
    Edit,         // label + one edit field
    Check,        // one check box across the row
    Octets,       // label + four octet edit fields (names and keys: stem + "1".."4")
    Check_Octets, // check box (the Gateway box) + four octet edit fields
    List,         // label + drop-down list (stored as the index of the chosen item)
    Memo,         // label + multi-line text field, two rows high
    Check_Edit,   // check box + edit field on one row
    Edit_List,    // label + edit field + drop-down list on one row
    Check_Group,  // label + a few small check boxes on one row
};

// One small check box of a Check_Group row: its caption is fixed (not a text entry).
struct GroupCheck {
    std::string_view name;
    std::string_view caption;
    int hint = 0;
    std::string_view key;
    bool checked = false; // value of a new configuration
    bool relayout = false;
};

// What an octet row holds; DHCP for cable greys address, mask and gateway rows, never DNS.
enum class OctetRole { None, Address, Mask, Gateway, Dns };

struct PanelRow {
    RowKind kind = RowKind::Edit;
    std::string_view label{}; // label control name (Edit, Octets)
    int caption = 0;          // text of the label or of the check box
    std::string_view check{}; // check box name (Check, Check_Octets)
    int check_hint = 0;
    std::string_view check_key{}; // parameter key of the check box; empty: not stored
    std::string_view edit{};      // edit name, or the stem of the four octet names
    int edit_hint = 0;            // edit hint, or the hint of octet 1 (then 2, 3, 4)
    std::string_view edit_key{};  // parameter key, or the stem of the four octet keys
    OctetRole role = OctetRole::None;
    bool dot_jump = false;         // "." moves on along the panel's chain of such rows
    int max_length = 0;            // edit: most characters accepted; 0: no limit
    bool always_disabled = false;  // the row's check box or edit never takes input
    std::string_view fixed_text{}; // shown in a field that is never stored
    bool relayout = false;         // clicking the check box runs the layout again
    // A number that needs no more than a short field: the field sits at the right end of the
    // field column and the label takes the room it leaves (Check_Edit rows always do).
    bool short_field = false;

    // Values of a new configuration of a model that stores the row (the panels of the build's
    // model take theirs from the parameter set).
    std::string_view edit_default{};
    std::array<std::string_view, 4> octet_defaults{};
    bool check_default = false;

    // Lists: the control, its hint and key, its items (fixed texts, or `item_count` text-table
    // entries from `first_item_text`, refilled in the current language), the chosen item of a
    // new configuration.
    std::string_view list{};
    int list_hint = 0;
    std::string_view list_key{};
    std::vector<std::string_view> items{};
    int first_item_text = 0;
    int item_count = 0;
    int list_default = 0;

    std::vector<GroupCheck> group{}; // Check_Group
    bool always_hidden = false;      // never shown by any layout
};

struct PanelDesign {
    PanelId panel;
    std::vector<PanelRow> rows;
};

// The design of a panel, or null for a panel whose controls are not described yet.
const PanelDesign *Panel_Design(PanelId panel);

// Number of items of a list row, and the row height in 28-pixel steps.
int List_Item_Count(const PanelRow &row);
// The text of item `index` of a list row in the current language.
std::string List_Item_Text(const PanelRow &row, int index);
int Row_Steps(const PanelRow &row);

// The stored values of a row: (key, value of a new configuration) in document order. Octet
// rows give four keys; a Check_Octets row gives its octets, then its box.
struct RowValue {
    std::string key;
    std::string default_text;
};
std::vector<RowValue> Row_Values(const PanelRow &row);

// The row of a panel that holds the control `name` (edit, octet stem, check box, list, group
// box), or null.
const PanelRow *Find_Row(const PanelDesign &design, std::string_view name);

// Names of the four octet controls or keys of an octet row: stem + "1" .. "4".
std::string Octet_Name(std::string_view stem, int octet);

} // namespace gx
