#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The raw CAN frame tables: which received frames are taken and where each data byte goes in
// the gateway's input array (TFReceiveCAN, CAN_Rec_Frames.xml), and which frames are sent,
// when, and from which output array positions (TFTransmitCAN, CAN_Send_Frames.xml).

inline constexpr const char *kCanStandardType = "2.0A (11 bits)";
inline constexpr const char *kCanExtendedType = "2.0B (29 bits)";
// Size of the data arrays that the byte columns address (MAX_Byte).
inline constexpr int kCanMaxByte = 2000;

class ReceiveCANTables : public RuleTables {
public:
    enum Column { kEnable = 1, kCobId, kType, kDim, kTimeOut, kByte1, kMnemonic = kByte1 + 8 };
    ReceiveCANTables();
    std::optional<CheckFailure> Controllo_dati() const override;
};

class TransmitCANTables : public RuleTables {
public:
    enum Column {
        kEnable = 1,
        kCobId,
        kType,
        kDim,
        kOnChange,
        kOnCMD,
        kOnTimer,
        kTime,
        kByte1,
        kMnemonic = kByte1 + 8
    };
    TransmitCANTables();
    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    // Time is "0" for a row without it whose OnTimer is ticked.
    void On_Row_Loaded(int table, int row, const pugi::xml_node &element) override;
};

RuleDocumentSchema Receive_CAN_Schema();
RuleDocumentSchema Transmit_CAN_Schema();

} // namespace gx
