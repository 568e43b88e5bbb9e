#pragma once

#include "common/file_io.h"
#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The record of a compiled pair of bank files: bin/banks.txt, written with bank1.bin and
// bank2.bin, holds the length and CRC-32 of each. The two banks are one image, but they are
// two files, replaced one after the other: a compile that stops between the two renames
// leaves a new bank1.bin beside an old bank2.bin. A reader compares the pair with its record,
// so that such a pair is refused rather than decoded or sent to the device as one image.
inline constexpr std::string_view kBankRecordFileName = "banks.txt";

// The record's text for two images: one line per bank, its file name, its length in decimal
// and its CRC-32 in eight hexadecimal digits.
std::string Bank_Record_Text(std::string_view bank1, std::string_view bank2);

// The record and the pair as the files of one Write_Files_Atomic call, in the order they are
// replaced: the record first, so that a pair stopped at any point between the renames differs
// from the record found beside it, also where no record existed before. The views must
// outlive the list.
std::vector<FileContent> Bank_Pair_Files(const std::filesystem::path &bin, std::string_view bank1,
                                         std::string_view bank2, std::string_view record);

// The two bank files of a `bin` folder, read, and whether a record vouches for them.
struct BankPair {
    std::string bank1;
    std::string bank2;
    bool recorded = false; // false: no record (an older configuration), the pair is unverified
};

// Reads bank1.bin and bank2.bin of `bin` and compares them with their record. A bank that
// cannot be read is a failure naming it; a pair that differs from its record, or a record that
// exists but cannot be read, is a failure with the message for the user. A pair without record
// is read as it is.
Result<BankPair> Read_Bank_Pair(const std::filesystem::path &bin);

// The same comparison for the update, which leaves the reading of the banks to the uploader:
// a failure only when a record exists and the pair (a bank missing included) differs from it,
// or the record cannot be read.
Status Check_Bank_Pair(const std::filesystem::path &bin);

// After a compile that was refused (a check failed, nothing compiled): bank files left in `bin`
// by an earlier compile are not the configuration's any more. Their record is replaced by one
// that says so, which Read_Bank_Pair and Check_Bank_Pair refuse with the message of
// Stale_Bank_Pair_Message, until a compile writes a new pair. A `bin` without bank files is
// left as it is.
Status Mark_Bank_Pair_Stale(const std::filesystem::path &bin);
// The first line of such a record.
inline constexpr std::string_view kStaleRecordLine = "stale: the last compile was refused";

// The note shown beside a pair read without record: it cannot be checked that they belong
// together.
std::string Unrecorded_Bank_Pair_Note();

} // namespace gx
