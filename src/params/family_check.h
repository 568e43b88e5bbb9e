#pragma once

#include "params/panels.h"
#include "params/parameter_set.h"

#include <optional>
#include <string_view>
#include <vector>

namespace gx {

// The checks of the panels of the family's other models. Each runs on one value of
// `ParameterSet::family` and only while the row holding it is shown for the values held (a
// BACnet MS/TP field is not checked while the type is BACnet/IP; Wi-Fi Direct is checked as
// an Access Point) and, where `only_when` names a flag, while that flag is set.
enum class FamilyCheckKind {
    Range,         // Lenient_Int (fall-back -1) within min..max and none of `excluded`
    Two_Stop_Bits, // two stop bits (item 1) only with parity NONE (item 0 of `other_key`)
    BACnet_Name,   // at least one character, each 'a'..'z' or '0'..'9'
    KNX_Address,   // an individual KNX address such as 1.1.20
    Station_Name,  // blank, or a DNS-compatible PROFINET name of station
    List_Item,     // a list's stored index: a whole number from 0 to `max` (the last item)
    Max_Length,    // a text of at most `max` characters (the edit field's limit)
};

struct FamilyCheck {
    FamilyCheckKind kind = FamilyCheckKind::Range;
    std::string_view key;
    int min = 0;
    int max = 0;
    std::vector<int> excluded{};
    int text = 0;
    std::optional<int> appended{};
    std::string_view only_when{};
    std::string_view other_key{};
    int caption = 0; // List_Item, Max_Length: text of the field's label, named by the message
};

// The checks of one panel in the order they run (none for the panels of the build's model):
// first every list and every limited text field of the panel's design, in row order, then the
// panel's own checks.
const std::vector<FamilyCheck> &Family_Checks(PanelId panel);

// Whether the value passes its check (visibility and `only_when` aside).
bool Family_Check_Passes(const FamilyCheck &check, const ParameterSet &set);

// The message of a failed check: its text, with the panel and the field named for List_Item
// and Max_Length, and the appended number.
std::string Family_Check_Message(PanelId panel, const FamilyCheck &check, const ParameterSet &set);

// Whether the check runs for the values held: its row is shown and its flag, if any, is set.
bool Family_Check_Applies(PanelId panel, const FamilyCheck &check, const ParameterSet &set);

} // namespace gx
