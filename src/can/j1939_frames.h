#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The SAE J1939 tables: the parameter groups captured into the input array (TFReceiveJ1939,
// J1939_Rec_Frames.xml) and those sent from the output array (TFTransmitJ1939,
// J1939_Send_Frames.xml). The rules are packed one after the other, so the check adds up
// their bytes against the table's total. There is no Enable column: every rule is checked.

class ReceiveJ1939Tables : public RuleTables {
public:
    enum Column {
        kDataPage = 1,
        kPgn,
        kSourceAddress,
        kTransport,
        kStartByte,
        kByteCount,
        kCancelData,
        kOnRequest,
        kRequestTime,
        kMnemonic
    };
    static constexpr long long kMaxTotalBytes = 1440; // NByte_Max
    ReceiveJ1939Tables();
    std::optional<CheckFailure> Controllo_dati() const override;
};

class TransmitJ1939Tables : public RuleTables {
public:
    enum Column {
        kPriority = 1,
        kDataPage,
        kPgn,
        kSourceAddress,
        kByteCount,
        kOnRequest,
        kOnDataChange,
        kOnTimer,
        kSendTimer,
        kMnemonic
    };
    static constexpr long long kMaxTotalBytes = 512; // NByte_Max
    TransmitJ1939Tables();
    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    // An empty Num Byte is 8; the older single `T_Type` attribute stands for the three send
    // conditions when a row has it.
    void On_Row_Loaded(int table, int row, const pugi::xml_node &element) override;
};

RuleDocumentSchema Receive_J1939_Schema();
RuleDocumentSchema Transmit_J1939_Schema();

} // namespace gx
