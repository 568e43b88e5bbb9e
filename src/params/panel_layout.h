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

// Which rows of the panel show under its rules (BACnet type, MQTT will and connection topic,
// Wi-Fi mode, security and DHCP, TLS, SNMP version 3, and the rows no layout ever shows).
// Nothing when the rules leave the panel as it stands: Wi-Fi Direct, unless
// `wifi_direct_as_access_point` asks for the Access Point rows instead (the check of the
// values uses that, since it needs an answer).
std::optional<std::vector<bool>> Visible_Rows(const PanelDesign &design, const LayoutInputs &in,
                                              bool wifi_direct_as_access_point = false);

// The top of each row inside the panel body: visible rows stacked from the top at 28-pixel
// steps (a multi-line row takes two steps); a hidden row keeps the place the next visible row
// takes.
std::vector<int> Row_Tops(const PanelDesign &design, const std::vector<bool> &visible);

} // namespace gx
