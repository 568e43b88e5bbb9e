#pragma once

#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// One object of an EDE file (the semicolon-separated engineering data exchange list), with
// the fields of the EDE layout in their order, then what the user chose in the import window.
struct TBACnet_Var {
    std::string keyname;
    int device_obj_instance = -1;
    std::string object_name;
    int object_type = -1;
    int object_instance = -1;
    std::string description;
    std::string present_value_default;
    std::string min_present_value;
    std::string max_present_value;
    bool commandable = false;
    bool support_COV = false;
    std::string hi_limit;
    std::string low_limit;
    std::string stete_text_reference;
    std::string unit_code;
    std::string vendor_specific_address;
    bool import = true;
    bool read = true;
    bool write = false;

    bool operator==(const TBACnet_Var &) const = default;
};

// What the reader took from a file: the objects the client tables can hold, in file order,
// and a note for each line it left out because it could not be read.
struct EdeContents {
    std::vector<TBACnet_Var> vars;
    std::vector<std::string> notes;
};

// Reads the text of an EDE file. The header is the line that, without a leading "#" and
// blanks, starts with "mandatory"; the line after it names the columns, and the objects
// follow. Columns are found by their names when the title line names the five mandatory ones
// (files of other tools order the optional columns their own way), else by the standard
// order. Objects of types the client tables cannot hold (a device object, a schedule) are
// passed over; a line without the five mandatory fields, or whose object type, instance or
// device instance is not a number, is left out with a note. Fails when the bytes are not text
// or hold no header.
Result<EdeContents> Read_EDE_Text(std::string_view bytes);
Result<EdeContents> Read_EDE_File(const std::filesystem::path &path);

// The fields of a record in their order, as texts (numbers in decimal, flags "Y"/"N").
std::vector<std::string> EDE_Var_Fields(const TBACnet_Var &var);

} // namespace gx
