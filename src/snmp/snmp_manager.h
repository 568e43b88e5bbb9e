#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The SNMP manager table (TFSNMPManagerAccess, SNMP_Manager.xml): one rule per request the
// gateway sends to an SNMP agent.
class SNMPManagerTables : public RuleTables {
public:
    enum Column {
        kEnable = 1,
        kIPAddress,
        kVersion,
        kCommunity,
        kOID,
        kType,
        kMode,
        kOnChange,
        kOnCommand,
        kOnTimer,
        kTime,
        kPosition,
        kNumberBytes,
        kConvertFrom,
        kCancel,
        kUser,
        kAuthPass,
        kPrivPass,
        kSecurityLevel,
        kAuthMode,
        kPrivMode,
        kMnemonic,
    };
    // The gateway stores the identifiers and the SNMPv3 credentials of all rules in one area:
    // the check refuses a table whose strings (each counted with its terminating zero, plus
    // one) reach this size.
    static constexpr long long kStringBudget = 47105;

    SNMPManagerTables();
    std::optional<CheckFailure> Controllo_dati() const override;

    // The bytes the rules' strings take in the gateway (the check's budget), counted over the
    // rules the check validates.
    long long String_Budget() const;
};

RuleDocumentSchema SNMP_Manager_Schema();

} // namespace gx
