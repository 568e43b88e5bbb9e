#pragma once

#include "params/panel_design.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gx::panel_rows {

// Builders of the rows of the panel designs, so that a design reads as a list of rows. Names
// and keys are views: they must live as long as the designs (literals, or Keep_Name).

PanelRow Edit(std::string_view label, int caption, std::string_view edit, int hint,
              std::string_view key, std::string_view def = {}, int max_length = 0);
// An edit row that shows a fixed text, never takes input and is never stored.
PanelRow Fixed_Edit(std::string_view label, int caption, std::string_view edit, int hint,
                    std::string_view text);
PanelRow Check(std::string_view check, int caption, int hint, std::string_view key,
               bool def = false, bool relayout = false);
PanelRow Octets(std::string_view label, int caption, std::string_view stem, int hint,
                std::string_view key, OctetRole role, std::array<std::string_view, 4> def = {});
// A check box with four octets (the Gateway box): the box's hint is `caption` + 1, the first
// octet's `caption` + 2.
PanelRow Gateway(std::string_view check, int caption, std::string_view check_key,
                 std::string_view stem, std::string_view key, OctetRole role,
                 std::array<std::string_view, 4> def, bool relayout = false);
PanelRow List(std::string_view label, int caption, std::string_view list, int hint,
              std::string_view key, std::vector<std::string_view> items, int def);
// A list whose items are text-table entries, refilled whenever the language changes.
PanelRow Text_List(std::string_view label, int caption, std::string_view list, int hint,
                   std::string_view key, int first_item_text, int item_count);
PanelRow Memo(std::string_view label, int caption, std::string_view edit, int hint,
              std::string_view key);

PanelRow Hidden(PanelRow row);   // never shown by any layout
PanelRow Short(PanelRow row);    // a short field at the right end of the field column
PanelRow Disabled(PanelRow row); // never takes input

// A control name or key composed from a stem, kept as long as the designs.
std::string_view Keep_Name(std::string text);

// The address, mask and Gateway rows of a network panel, with the usual defaults
// (192.168.0.5, 255.255.255.0, 192.168.0.1). Texts: address label `first`, its hints the next
// four; mask label `first` + 5; Gateway box `first` + 10, its hint, then the gateway octet
// hints. Controls are `E_<stem>_IP`, `_SM`, `_GAT` (labels `L_...`); keys `<key>_IP`, `_SM`,
// `_GAT` and `<key>_EN_GAT`.
std::vector<PanelRow> Network_Rows(std::string_view stem, std::string_view key,
                                   std::string_view gateway_box, int first);
// The network rows followed by the panel's own rows.
std::vector<PanelRow> Network_Panel(std::string_view stem, std::string_view key,
                                    std::string_view gateway_box, int first,
                                    std::vector<PanelRow> more);

// The four serial lists of a serial panel (texts from `first`: Serial, Baudrate, Parity, Stop
// Bits, each a caption and its hint), followed by the panel's own rows.
std::vector<PanelRow> Serial_Panel(std::string_view stem, std::string_view key,
                                   std::string_view parity_list, int first,
                                   std::vector<PanelRow> more = {});

inline const std::vector<std::string_view> kParities{"NONE", "ODD", "EVEN"};
inline constexpr std::array<std::string_view, 4> kMask{"255", "255", "255", "0"};

} // namespace gx::panel_rows
