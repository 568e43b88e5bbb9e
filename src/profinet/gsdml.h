#pragma once

#include "common/result.h"
#include "params/par_gen_document.h"
#include "project/export_report.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace gx {

// The PROFINET device description (GSDML) of the family's PROFINET model: a fixed template
// filled with the station name and the lengths of the input and output data from the
// parameter document.

// What the description takes from the parameter document.
struct GsdmlInputs {
    std::string station_name = "SERIAL";
    int input_length = 1438;  // length of the Input data item: the gateway's output bytes
    int output_length = 1438; // length of the Output data item: the gateway's input bytes
};

inline constexpr int kDefaultProfinetBytes = 1438;
inline constexpr std::string_view kDefaultStationName = "SERIAL";

// From the raw values of `ParGen.xml`: the lengths cross over (PROFINET_NB_IN gives the Output
// data item, PROFINET_NB_OUT the Input data item); a missing, non-numeric or out-of-range
// (not 0..1438) length is 1438; a missing or blank station name is "SERIAL", any other is
// kept as stored.
GsdmlInputs Gsdml_Inputs(const ParGenValues &values);

// The file name: "GSDML-V2.25-Nolvex-", the user part, "-YYYYMMDD.xml". A user part that is
// blank after trimming adds nothing; one that does not start with "_" gets one in front.
inline constexpr std::string_view kGsdmlFixedPart1 = "GSDML-V2.25-Nolvex-";
std::string Gsdml_Fixed_Part_2(std::chrono::year_month_day date);
std::string Gsdml_File_Name(std::string_view user_part, std::string_view fixed_part_2);

// Whether a user part can stand in a file name: none of \ / : * ? " < > | and no control
// characters (so that the file is always written in the folder the user chose).
bool Is_Valid_Gsdml_User_Part(std::string_view user_part);

// The whole document: UTF-8 with a byte-order mark, lines ended by CR LF. A station name that
// is not a DNS-compatible PROFINET name is a failure carrying the message to show (the
// description would be refused by every engineering tool).
Result<std::string> Gsdml_Document(const GsdmlInputs &inputs);

// Reads the parameter document `par_gen` (missing: all defaults) and writes the description
// to `target`, replacing it whole; what the description holds.
Result<ExportReport> Write_Gsdml_File(const std::filesystem::path &par_gen,
                                      const std::filesystem::path &target);

} // namespace gx
