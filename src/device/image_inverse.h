#pragma once

#include "common/result.h"
#include "opcua/variable_tables.h"
#include "params/parameter_set.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// The documents a device image was compiled from, rebuilt from the image: the inverse of the
// image compiler (device_image.h), walking the same parameter block layout (image_layout.h)
// and reading the variable area with the decoder (image_decoder.h).
struct RebuiltConfiguration {
    std::string bank1; // the images the documents were rebuilt from, as given
    std::string bank2;
    // The parameters; nothing when the block was compiled without a parameter document (its
    // version field is empty): writing one would compile to another block.
    std::optional<ParameterSet> parameters;
    // The variables as the variable window loads the rebuilt document: rows 1 to 250, all
    // enabled, and the variables after the 250th kept beyond the table.
    std::shared_ptr<const OpcUaVariableTables> variables;
    std::size_t variable_count = 0;
    // The documents as their editors' writers write them (ParGen.xml empty without parameters).
    std::string par_gen_xml;
    std::string opc_ua_xml;
    // What the images cannot hold, so that the documents lack it or hold a stand-in for it:
    // one sentence per kind.
    std::vector<std::string> notes;
    // The editors' checks that refuse the rebuilt documents (the variable table's is the one
    // gx114 compile runs). The documents are still exactly what the device holds.
    std::vector<std::string> warnings;
};

// Rebuilds the documents of two images, and checks that they compile back to exactly these
// bytes. The documents hold every key the compiler reads (EtherNetIP_PORT, which the parameter
// window does not show, beside its keys), numbers the compiler reads as signed as typed, and,
// where one gives the same bytes, the form the checks pass (a variable of the Boolean code the
// check refuses as such comes back without a type). A text byte XML 1.0 cannot carry (a control
// character, a 0 inside a text) comes back as the character U+0100 plus the byte, which the
// device stores as the same byte; the documents are always well-formed XML 1.0.
// Fails, saying why, when the images do not decode: a parameter block that is not 2048
// bytes, is empty (erased), has a wrong checksum (refused, never trusted: the block is damaged)
// or other fixed values than the device's; a variable area longer than the device's area,
// whose header, descriptors or texts do not lie in it, or with a type code no type has; a
// variable name only a character the variable window refuses gives; or a value the documents
// cannot express, so that they would compile to other bytes (the message names the first such
// field).
Result<RebuiltConfiguration> Rebuild_Configuration(std::string bank1, std::string bank2);

// The same from two image files (bin/bank1.bin and bin/bank2.bin of a configuration folder,
// for instance); a file that cannot be read is a failure naming it.
Result<RebuiltConfiguration> Rebuild_Configuration_From_Files(const std::filesystem::path &bank1,
                                                              const std::filesystem::path &bank2);

// Why `dir` cannot take a rebuilt configuration: it is empty (no folder named: not the current
// folder), not a folder, cannot be read, or holds anything at all (a configuration is never
// written over). Nothing for an empty folder or a path where nothing exists yet.
std::optional<std::string> Pull_Target_Problem(const std::filesystem::path &dir);

// Writes the rebuilt documents into `dir` (created with its parents when missing) and the two
// images as given into dir/bin with their record (device/bank_record.h), each file whole.
// `dir` must pass Pull_Target_Problem. Either every file is written or none: on a failure the
// folders made for them are removed again, and the failure names the file or folder and the
// system's reason. The folder is looked at again and written under its configuration lock
// (`holder` names the pull to a writer that waits), so that two writers into one new folder
// never write over each other.
Status Write_Rebuilt_Configuration(const std::filesystem::path &dir,
                                   const RebuiltConfiguration &rebuilt, std::string_view holder);

} // namespace gx
