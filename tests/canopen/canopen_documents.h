/*
 * Builds the XML text of PDO and SDO server documents from short row lists, in the attribute order
 * the editors write, for tests that load documents from files. Only key and size cells come from
 * the rows; the address and timing cells are fixed.
 */
#pragma once

#include <string>
#include <vector>

namespace gx::test {

// Texts of the CANopen documents, as the editors write them, for tests that start from files.

struct PdoRow {
    std::string cob_id;
    std::string dimension;
};

struct SdoRow {
    std::string index;
    std::string sub;
    std::string nbyte;
};

// Every PDO row gets all eight address attributes, B1 to B8 set to 0 to 7 whatever its dimension.
// Transmit rows add Send_Time 100 and On_Change N, and receive rows add TimeOut 0.
inline std::string Pdo_Row(const PdoRow &row, bool transmit) {
    std::string text = "<row COB-ID=\"" + row.cob_id + "\" Dimension=\"" + row.dimension + "\"";
    for (int k = 1; k <= 8; ++k)
        text += " Address_B" + std::to_string(k) + "=\"" + std::to_string(k - 1) + "\"";
    text += transmit ? " Send_Time=\"100\" On_Change=\"N\"" : " TimeOut=\"0\"";
    return text + " Mnemonic=\"\"/>";
}

// Receive rows come first, then transmit rows, then the version comment after the root.
inline std::string PDO_Document(const std::vector<PdoRow> &receive,
                                const std::vector<PdoRow> &transmit) {
    std::string text = "<PDO_CANopen><Receive_PDO>";
    for (const PdoRow &row : receive)
        text += Pdo_Row(row, false);
    text += "</Receive_PDO><Transmit_PDO>";
    for (const PdoRow &row : transmit)
        text += Pdo_Row(row, true);
    return text + "</Transmit_PDO></PDO_CANopen><!--SW_VERSION = 1.000-->";
}

// Four addresses, 0 to 3, are written whatever the NByte.
inline std::string Sdo_Row(const SdoRow &row) {
    return "<row Index=\"" + row.index + "\" SubIndex=\"" + row.sub + "\" NByte=\"" + row.nbyte +
           "\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"2\" Address_B4=\"3\" Mnemonic=\"\"/>";
}

inline std::string SDO_Server_Document(const std::vector<SdoRow> &read,
                                       const std::vector<SdoRow> &write) {
    std::string text = "<SDO_Server_CANopen><SDO_Read>";
    for (const SdoRow &row : read)
        text += Sdo_Row(row);
    text += "</SDO_Read><SDO_Write>";
    for (const SdoRow &row : write)
        text += Sdo_Row(row);
    return text + "</SDO_Write></SDO_Server_CANopen><!--SW_VERSION = 1.000-->";
}

} // namespace gx::test
