#pragma once

#include "common/result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The connections of an EtherNet/IP EDS file: the entries of its [Connection Manager] section
// decoded into the instance numbers, connection points and header sizes a scanner needs.

// One decoded connection (TConnData); the initial values are those of a record not yet
// filled by a decode.
struct TConnData {
    int ConnIndex = 0; // 1-based position in the list
    std::string ConnName;
    std::string HelpStr;
    std::uint8_t DimHeaderTO = 0; // bits 12-14 of the connection parameters
    std::uint8_t DimHeaderOT = 4; // bits 8-10 of the connection parameters
    std::uint8_t NumClass = 4;    // not filled by a decode (0 there)
    std::uint8_t InstanceTO = 30;
    std::uint8_t ConnPointTO = 0;
    std::uint8_t InstanceOT = 30;
    std::uint8_t ConnPointOT = 0;
};

// DecodeConnStr: one connection entry (the text after "ConnectionN =", continuation lines
// joined) decoded, or nothing when the entry is not a connection the scanner can open: its
// path must start with a class segment and an instance segment and hold a connection point.
// The whole path is read, however long.
std::optional<TConnData> DecodeConnStr(std::string_view entry);

// The connections of an EDS text (already decoded to UTF-8), in file order, numbered from 1.
std::vector<TConnData> Read_Connections(std::string_view text);

// The same for a file: UTF-8 with or without a byte-order mark, or Windows-1252. The file is
// one the user named: a missing or unreadable one is a failure with the system's reason.
Result<std::vector<TConnData>> Read_EDS_Connections(const std::filesystem::path &path);
// The same handed to `sink` one by one as they are decoded, for a caller that keeps none of
// them (a file of half a million connections then costs its bytes and one entry); the result
// is the number of connections.
using ConnectionSink = std::function<void(const TConnData &)>;
Result<int> Read_EDS_Connections(const std::filesystem::path &path, const ConnectionSink &sink);

// An EDS string as a person reads it: without the quotation marks that enclose it in the file.
std::string Without_EDS_Quotes(std::string_view text);

// The nine cells of a connection as the chooser lists them: "Connection" + index, name and
// help (without their quotation marks), Instance O > T, Conn. Point O > T, Instance T > O, Conn. Point T > O, Dim Header O > T
// ("Default" for 4), Dim Header T > O ("Default" for 0).
using ConnectionCells = std::array<std::string, 9>;
ConnectionCells Connection_Cells(const TConnData &connection);
enum ConnectionCell {
    kConnCell_Name = 0,
    kConnCell_ConnName,
    kConnCell_Help,
    kConnCell_InstanceOT,
    kConnCell_ConnPointOT,
    kConnCell_InstanceTO,
    kConnCell_ConnPointTO,
    kConnCell_DimHeaderOT,
    kConnCell_DimHeaderTO,
};

} // namespace gx
