#pragma once

#include "params/panel_design.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace gx {

// Rows of a panel body start 8 pixels below the header and stand 28 pixels apart; rows that
// the rules hide leave no gap, so the rows below move up.
inline constexpr int kPanelRowTop = 8;
inline constexpr int kPanelRowStep = 28;

// What the layout rules of a panel look at: the chosen item of a list (-1: none) and the tick
// of a check box, by control name.
struct LayoutInputs {
    std::function<int(std::string_view list)> list_index;
    std::function<bool(std::string_view check)> checked;
};

// The show rules and the enable rules of the panels, read from the current choices.

// Which rows of the panel show under its rules (BACnet type, MQTT will and connection topic,
// Wi-Fi mode, security and DHCP, TLS, SNMP version 3, and the rows no layout ever shows).
// Nothing when the rules leave the panel as it stands: Wi-Fi Direct, unless
// `wifi_direct_as_access_point` asks for the Access Point rows instead (the check of the
// values uses that, since it needs an answer).
std::optional<std::vector<bool>> Visible_Rows(const PanelDesign &design, const LayoutInputs &in,
                                              bool wifi_direct_as_access_point = false);

// Which controls of a row take input. A row marked always disabled takes none. While "DHCP
// for cable" is ticked, the panel's DHCP rule greys its address, mask and gateway octets and,
// in some panels, the box of such a row; a BACnet panel follows the rule only in its IP type.
struct RowEnabling {
    bool controls = true; // the edit field and the list
    bool check = true;    // the check box
    bool octets = true;   // the four octet fields
};
std::vector<RowEnabling> Enabled_Rows(const PanelDesign &design, const LayoutInputs &in,
                                      bool dhcp_cable);

// The top of each row inside the panel body: visible rows stacked from the top at 28-pixel
// steps (a multi-line row takes two steps); a hidden row keeps the place the next visible row
// takes.
std::vector<int> Row_Tops(const PanelDesign &design, const std::vector<bool> &visible);

} // namespace gx
