#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The NMEA 2000 tables (TFReceiveNMEA, NMEA_Rec_Frames.xml; TFTransmitNMEA,
// NMEA_Send_Frames.xml): the J1939 tables with 62 rules, no Data Page, a Fast Packet column
// and their own limits.

inline constexpr int kNmeaRuleRows = 62;

class ReceiveNMEATables : public RuleTables {
public:
    enum Column {
        kPgn = 1,
        kSourceAddress,
        kTransport,
        kFastPacket,
        kStartByte,
        kByteCount,
        kCancelData,
        kMnemonic
    };
    static constexpr long long kMaxTotalBytes = 512; // NByte_Max
    ReceiveNMEATables();
    std::optional<CheckFailure> Controllo_dati() const override;
};

class TransmitNMEATables : public RuleTables {
public:
    enum Column {
        kPriority = 1,
        kPgn,
        kSourceAddress,
        kFastPacket,
        kByteCount,
        kOnRequest,
        kOnDataChange,
        kOnTimer,
        kSendTimer,
        kMnemonic
    };
    static constexpr long long kMaxTotalBytes = 512; // NByte_Max
    TransmitNMEATables();
    std::optional<CheckFailure> Controllo_dati() const override;
};

RuleDocumentSchema Receive_NMEA_Schema();
RuleDocumentSchema Transmit_NMEA_Schema();

} // namespace gx
