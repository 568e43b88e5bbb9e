#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The BACnet engineering units, by group as the unit chooser offers them.
struct EngineeringUnit {
    int number;       // the BACnet engineering-units enumeration value
    std::string text; // as the chooser lists it ("degrees-Celsius")
};
struct UnitGroup {
    std::string name; // "Temperature"
    std::vector<EngineeringUnit> units;
};

// The groups in the chooser's order, each with its units in order.
const std::vector<UnitGroup> &Unit_Groups();

// The description of a unit number; "unknown" for a number that is no unit.
std::string Desc_Unit(int number);
// The same for a cell text (lenient reading; a text that is no number gives "unknown").
std::string Desc_Unit_Text(std::string_view text);

} // namespace gx
