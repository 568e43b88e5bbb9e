/*
 * Records, checks and marks stale the pair of bank files in a bin directory. A record file holds
 * one line per bank: its name, its byte size and a boot::Crc32 checksum as eight lowercase hex
 * digits. Bank_Record_Text writes the record, and Read_Bank_Pair and Check_Bank_Pair compare the
 * banks on disk with it through Compare_With_Record. A record whose first line is kStaleRecordLine
 * marks the pair as refused. With no record file, the banks are accepted without any comparison.
 */
#include "device/bank_record.h"

#include "common/text_util.h"
#include "project/project_files.h"
#include "text/text_table.h"
#include "uploader/protocol.h"

#include <array>
#include <cstdio>
#include <optional>

namespace gx {

namespace {

// Ids of the texts that Text() supplies for the messages below.
constexpr int kTextNotAsRecorded = 1484;
constexpr int kTextRecordUnreadable = 1485;
constexpr int kTextUnrecorded = 1486;
constexpr int kTextStale = 2456;

constexpr std::array<std::string_view, 2> kBankNames = {kBank1FileName, kBank2FileName};

// The record's line of one bank, without its line end.
std::string Record_Line(std::string_view name, std::string_view bytes) {
    char crc[16];
    // %08x pads to eight lowercase hex digits. A checksum of 0x1a2b gives 00001a2b, so a 3-byte
    // bank gives a line like "<name> 3 00001a2b".
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(boot::Crc32(bytes)));
    return std::string(name) + ' ' + std::to_string(bytes.size()) + ' ' + crc;
}

// Whether a record is the mark of a refused compile.
bool Marked_Stale(std::string_view record) {
    const std::vector<std::string> lines = Split_Lines(record);
    // Only the first line decides; whatever follows the mark is ignored.
    return !lines.empty() && lines.front() == kStaleRecordLine;
}

// The refusal of a pair whose banks (nothing: a bank missing) are not those of `record`;
// nothing when they are. A text that is not a record of the two banks is refused as such.
std::optional<Failure> Compare_With_Record(const std::filesystem::path &bin,
                                           std::string_view record,
                                           const std::array<std::optional<std::string>, 2> &banks) {
    if (Marked_Stale(record))
        return Failure{Text(kTextStale) + Path_Text(bin)};
    const std::vector<std::string> lines = Split_Lines(record);
    // The record must have exactly two lines, in bank order, each starting with its bank's name
    // and a space. Anything else, an empty record included, is unreadable rather than a mismatch.
    const bool shaped = lines.size() == kBankNames.size() &&
                        lines[0].starts_with(std::string(kBankNames[0]) + ' ') &&
                        lines[1].starts_with(std::string(kBankNames[1]) + ' ');
    if (!shaped)
        return Failure{Text(kTextRecordUnreadable) + Path_Text(bin / kBankRecordFileName)};
    std::string differing;
    for (std::size_t i = 0; i < kBankNames.size(); ++i) {
        // A missing bank never matches. The line is rebuilt from the bank's bytes and compared
        // whole, so a change in size or in checksum counts. When both banks differ, both names are
        // listed, joined by ", ".
        if (banks[i] && lines[i] == Record_Line(kBankNames[i], *banks[i]))
            continue;
        differing += (differing.empty() ? "" : ", ") + std::string(kBankNames[i]);
    }
    if (differing.empty())
        return std::nullopt;
    return Failure{Text(kTextNotAsRecorded) + differing};
}

} // namespace

std::string Bank_Record_Text(std::string_view bank1, std::string_view bank2) {
    // Each of the two lines ends in '\n'.
    return Record_Line(kBankNames[0], bank1) + '\n' + Record_Line(kBankNames[1], bank2) + '\n';
}

std::vector<FileContent> Bank_Pair_Files(const std::filesystem::path &bin, std::string_view bank1,
                                         std::string_view bank2, std::string_view record) {
    return {{bin / kBankRecordFileName, record},
            {bin / kBank1FileName, bank1},
            {bin / kBank2FileName, bank2}};
}

Result<BankPair> Read_Bank_Pair(const std::filesystem::path &bin) {
    // The record first: banks it marks stale are refused as such, also when one is missing.
    const auto record = Read_File_If_Present(bin / kBankRecordFileName);
    // An unreadable record fails with that text; an absent record (an empty optional) is not a
    // failure.
    if (!record)
        return Failure{Text(kTextRecordUnreadable) + record.error()};
    if (*record && Marked_Stale(**record))
        return Failure{Text(kTextStale) + Path_Text(bin)};
    BankPair pair;
    for (std::size_t i = 0; i < kBankNames.size(); ++i) {
        // Read_File_Bytes is used here, so when the record is not a stale mark, a missing bank
        // fails with its read error.
        auto bytes = Read_File_Bytes(bin / kBankNames[i]);
        if (!bytes)
            return Failure{bytes.error()};
        (i == 0 ? pair.bank1 : pair.bank2) = std::move(*bytes);
    }
    // With no record, the banks are returned as read and `recorded` is not set.
    if (!*record)
        return pair;
    if (auto refused = Compare_With_Record(bin, **record, {pair.bank1, pair.bank2}))
        return *refused;
    // `recorded` is set only after the comparison found both banks as recorded.
    pair.recorded = true;
    return pair;
}

// Reads no bank when there is no record. Banks are read with Read_File_If_Present, so a missing
// bank is named among the differing banks rather than failing the read.
Status Check_Bank_Pair(const std::filesystem::path &bin) {
    const auto record = Read_File_If_Present(bin / kBankRecordFileName);
    if (!record)
        return Failure{Text(kTextRecordUnreadable) + record.error()};
    if (!*record)
        return Status::Ok();
    std::array<std::optional<std::string>, 2> banks;
    for (std::size_t i = 0; i < kBankNames.size(); ++i) {
        auto bytes = Read_File_If_Present(bin / kBankNames[i]);
        if (!bytes)
            return Failure{bytes.error()};
        banks[i] = std::move(*bytes);
    }
    if (auto refused = Compare_With_Record(bin, **record, banks))
        return *refused;
    return Status::Ok();
}

Status Mark_Bank_Pair_Stale(const std::filesystem::path &bin) {
    std::error_code error;
    // An error from exists() counts as no file. If neither bank is present, nothing is written and
    // the result is Ok; otherwise the record, whatever it held, is replaced by the stale line
    // alone.
    const bool has_banks = std::filesystem::exists(bin / kBankNames[0], error) ||
                           std::filesystem::exists(bin / kBankNames[1], error);
    if (!has_banks)
        return Status::Ok();
    return Write_File_Atomic(bin / kBankRecordFileName, std::string(kStaleRecordLine) + '\n');
}

std::string Unrecorded_Bank_Pair_Note() {
    return Text(kTextUnrecorded);
}

} // namespace gx
