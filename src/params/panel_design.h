#pragma once

#include "params/panels.h"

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
};

struct PanelDesign {
    PanelId panel;
    std::vector<PanelRow> rows;
};

// The design of a panel, or null for a panel whose controls are not described yet.
const PanelDesign *Panel_Design(PanelId panel);

// Names of the four octet controls or keys of an octet row: stem + "1" .. "4".
std::string Octet_Name(std::string_view stem, int octet);

} // namespace gx
