#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The DMX default-value table (TFDMXDefVal, DMX_Default_Values.xml): one row per configured
// channel with the value the channel takes before any data arrive. The channel count comes
// from the parameter document; rows a document holds beyond it are kept unless the user drops
// them at OK.
class DMXDefaultValueTables : public RuleTables {
public:
    enum Column { kDefaultValue = 1, kMnemonic };
    // Channels of a DMX512 universe: the count when the parameters give none or an unusable one.
    static constexpr int kMaxChannels = 512;

    DMXDefaultValueTables();
    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    void On_Show(const ProjectContext &context) override;
};

RuleDocumentSchema DMX_Default_Values_Schema();

// The channel count of a configuration: DMX_Num_Channels of the parameter document, or 512
// when it is missing. `note` receives a message when the value is there but cannot be used
// (not a number, or not 1 to 512), in which case 512 is returned too.
int DMX_Channel_Count(const ProjectContext &context, std::string *note = nullptr);

} // namespace gx
