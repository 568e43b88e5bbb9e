/*
 * Builds PanelRow values for the panel designs with designated initializers. Each builder fills
 * only the fields its row kind uses and leaves the rest at their defaults. Hidden, Short and
 * Disabled take a row by value and return it with one flag set, so they wrap any builder.
 * Network_Rows and Serial_Panel compose control names and keys from a stem and count text numbers
 * from one `first` entry. They keep each composed string in Keep_Name's store so the string_view
 * fields stay valid. Followed_By appends a panel's own rows after these shared ones.
 */
#include "params/panel_rows.h"

#include <deque>

namespace gx::panel_rows {

namespace {

using R = RowKind;
using O = OctetRole;

// Octet defaults of the address and gateway rows that Network_Rows builds.
constexpr std::array<std::string_view, 4> kSideAddress{"192", "168", "0", "5"};
constexpr std::array<std::string_view, 4> kGatewayAddress{"192", "168", "0", "1"};

const std::vector<std::string_view> kSerialPorts{"RS232", "RS485"};
// Serial_Panel's default item 7 is the last entry here, "115200".
const std::vector<std::string_view> kSerialBaudrates{"1200",  "2400",  "4800",  "9600",
                                                     "19200", "38400", "57600", "115200"};
const std::vector<std::string_view> kStopBits{"1 Stop Bits", "2 Stop Bits"};

// Moves each extra row in after the shared rows, keeping both orders.
std::vector<PanelRow> Followed_By(std::vector<PanelRow> rows, std::vector<PanelRow> more) {
    for (PanelRow &row : more)
        rows.push_back(std::move(row));
    return rows;
}

} // namespace

PanelRow Edit(std::string_view label, int caption, std::string_view edit, int hint,
              std::string_view key, std::string_view def, int max_length) {
    // Designated initializers must follow PanelRow's declaration order, which is why max_length
    // comes before edit_default here.
    return {.kind = R::Edit,
            .label = label,
            .caption = caption,
            .edit = edit,
            .edit_hint = hint,
            .edit_key = key,
            .max_length = max_length,
            .edit_default = def};
}

// There is no key, so Row_Values yields nothing for this row. With always_disabled set,
// Enabled_Rows turns its controls off.
PanelRow Fixed_Edit(std::string_view label, int caption, std::string_view edit, int hint,
                    std::string_view text) {
    return {.kind = R::Edit,
            .label = label,
            .caption = caption,
            .edit = edit,
            .edit_hint = hint,
            .always_disabled = true,
            .fixed_text = text};
}

PanelRow Check(std::string_view check, int caption, int hint, std::string_view key, bool def,
               bool relayout) {
    return {.kind = R::Check,
            .caption = caption,
            .check = check,
            .check_hint = hint,
            .check_key = key,
            .relayout = relayout,
            .check_default = def};
}

PanelRow Octets(std::string_view label, int caption, std::string_view stem, int hint,
                std::string_view key, O role, std::array<std::string_view, 4> def) {
    return {.kind = R::Octets,
            .label = label,
            .caption = caption,
            .edit = stem,
            .edit_hint = hint,
            .edit_key = key,
            .role = role,
            .octet_defaults = def};
}

PanelRow Gateway(std::string_view check, int caption, std::string_view check_key,
                 std::string_view stem, std::string_view key, O role,
                 std::array<std::string_view, 4> def, bool relayout) {
    // The hints follow the caption: with caption 460, the box hint is 461 and the first octet hint
    // 462. The stem `edit` also names the octet controls through Octet_Name.
    return {.kind = R::Check_Octets,
            .caption = caption,
            .check = check,
            .check_hint = caption + 1,
            .check_key = check_key,
            .edit = stem,
            .edit_hint = caption + 2,
            .edit_key = key,
            .role = role,
            .relayout = relayout,
            .octet_defaults = def};
}

PanelRow List(std::string_view label, int caption, std::string_view list, int hint,
              std::string_view key, std::vector<std::string_view> items, int def) {
    return {.kind = R::List,
            .label = label,
            .caption = caption,
            .list = list,
            .list_hint = hint,
            .list_key = key,
            .items = std::move(items),
            .list_default = def};
}

// items stays empty and item_count is positive, so List_Item_Count uses item_count and
// List_Item_Text reads entries first_item_text onward. The chosen item of a new configuration
// stays 0.
PanelRow Text_List(std::string_view label, int caption, std::string_view list, int hint,
                   std::string_view key, int first_item_text, int item_count) {
    return {.kind = R::List,
            .label = label,
            .caption = caption,
            .list = list,
            .list_hint = hint,
            .list_key = key,
            .first_item_text = first_item_text,
            .item_count = item_count};
}

// Row_Steps gives this kind two 28-pixel steps, so rows below it sit 56 pixels lower.
PanelRow Memo(std::string_view label, int caption, std::string_view edit, int hint,
              std::string_view key) {
    return {.kind = R::Memo,
            .label = label,
            .caption = caption,
            .edit = edit,
            .edit_hint = hint,
            .edit_key = key};
}

PanelRow Hidden(PanelRow row) {
    row.always_hidden = true;
    return row;
}

PanelRow Short(PanelRow row) {
    row.short_field = true;
    return row;
}

PanelRow Disabled(PanelRow row) {
    row.always_disabled = true;
    return row;
}

// The store is static and only grows, so each string lives for the rest of the run. Equal texts
// are stored again, not shared.
std::string_view Keep_Name(std::string text) {
    // A deque keeps its elements in place as it grows, so the views stay valid.
    static std::deque<std::string> store;
    return store.emplace_back(std::move(text));
}

std::vector<PanelRow> Network_Rows(std::string_view stem, std::string_view key,
                                   std::string_view gateway_box, int first) {
    const std::string s(stem);
    const std::string k(key);
    // With first 100, the texts are: address label 100 with hints 101 onward, mask label 105 with
    // hints 106 onward, Gateway box caption 110, box hint 111 and gateway octet hints from 112.
    // gateway_box is used as given, not kept, so it must itself outlive the designs.
    return {Octets(Keep_Name("L_" + s + "_IP"), first, Keep_Name("E_" + s + "_IP"), first + 1,
                   Keep_Name(k + "_IP"), O::Address, kSideAddress),
            Octets(Keep_Name("L_" + s + "_SM"), first + 5, Keep_Name("E_" + s + "_SM"), first + 6,
                   Keep_Name(k + "_SM"), O::Mask, kMask),
            Gateway(gateway_box, first + 10, Keep_Name(k + "_EN_GAT"), Keep_Name("E_" + s + "_GAT"),
                    Keep_Name(k + "_GAT"), O::Gateway, kGatewayAddress)};
}

std::vector<PanelRow> Network_Panel(std::string_view stem, std::string_view key,
                                    std::string_view gateway_box, int first,
                                    std::vector<PanelRow> more) {
    return Followed_By(Network_Rows(stem, key, gateway_box, first), std::move(more));
}

std::vector<PanelRow> Serial_Panel(std::string_view stem, std::string_view key,
                                   std::string_view parity_list, int first,
                                   std::vector<PanelRow> more) {
    const std::string s(stem);
    const std::string k(key);
    // Text numbers run in pairs from `first`: Serial first/first+1 through Stop Bits
    // first+6/first+7. The parity list name comes from `parity_list` as given, not from the stem.
    std::vector<PanelRow> rows{
        List(Keep_Name("L_" + s + "_Serial"), first, Keep_Name("CB_" + s + "_Serial"), first + 1,
             Keep_Name(k + "_Serial"), kSerialPorts, 0),
        List(Keep_Name("L_" + s + "_Baudrate"), first + 2, Keep_Name("CB_" + s + "_Baudrate"),
             first + 3, Keep_Name(k + "_Baudrate"), kSerialBaudrates, 7),
        List(Keep_Name("L_" + s + "_Parity"), first + 4, parity_list, first + 5,
             Keep_Name(k + "_Parity"), kParities, 0),
        List(Keep_Name("L_" + s + "_StopBits"), first + 6, Keep_Name("CB_" + s + "_StopBits"),
             first + 7, Keep_Name(k + "_StopBits"), kStopBits, 0)};
    return Followed_By(std::move(rows), std::move(more));
}

} // namespace gx::panel_rows
