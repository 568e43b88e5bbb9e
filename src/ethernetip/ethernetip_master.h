#pragma once

#include "ethernetip/eds_connections.h"
#include "tables/rule_tables.h"

namespace gx {

// The EtherNet/IP scanner table (TFEtherNetIP_Master_Access, EtherNetIP_Master_Rules.xml):
// one rule per slave connection, whose path numbers may be imported from the slave's EDS.
class EtherNetIPMasterTables : public RuleTables {
public:
    enum Column {
        kEnable = 1,
        kIPAddress,
        kStartInput,
        kNumInput,
        kStartOutput,
        kNumOutput,
        kTimePoll,
        kInstanceTO,
        kConnPointTO,
        kInstanceOT,
        kConnPointOT,
        kDimHeaderTO,
        kDimHeaderOT,
        kMnemonic,
    };
    static constexpr int kRows = 10;
    // Num_Byte_In and Num_Byte_Out: the input and output bytes the gateway holds for all
    // slaves together.
    static constexpr int kTotalBytes = 1438;

    EtherNetIPMasterTables();
    std::optional<CheckFailure> Controllo_dati() const override;

    // Copies a chosen connection's six path cells (texts as the chooser shows them) into the
    // first row whose IP Address and Instance T > O are both empty. Returns that row, or 0
    // when every row is taken (nothing changes).
    int Import_Connection(const ConnectionCells &connection);
};

RuleDocumentSchema EtherNetIP_Master_Schema();

} // namespace gx
