#pragma once

#include "app/config_diff.h"
#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace gx {

// A configuration compared with the images a device holds. The images hold only what the
// parameter and variable documents compile to, and hold it as compiled: numbers in decimal,
// addresses behind a switched-off gateway or DNS as the switch's "off" value, no Mnemonic, no
// disabled rows. So both sides are brought to that form before they are compared: the
// configuration is compiled as `gx114 compile` compiles it and both images are read back into
// documents (the rebuild of `gx114 pull`), which are compared as the editors read them. What
// the comparison leaves out can then never show as a difference.
//
// A variable's row is the device's number on the new side and, on the old side, the row of
// the configuration's variable window that compiled into it.

// What such a comparison covers, for its reader.
inline constexpr std::string_view kImageDiffScope =
    "ParGen.xml and OPC_UA_Server.xml only, both as compiled (numbers in decimal, switched-off "
    "addresses at their defaults), without Mnemonic and disabled rows";

// Compares the configuration in `conf_dir` (old) with the images `bank1` and `bank2` (new).
// Fails, saying why, when the configuration cannot be compiled (a document that cannot be
// read) or the images cannot be read back (damaged, empty, not this device's).
Result<ConfigurationDiff> Diff_With_Images(const std::filesystem::path &conf_dir, std::string bank1,
                                           std::string bank2);

} // namespace gx
