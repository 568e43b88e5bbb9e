#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The MQTT topic table (TFMQTT_Set_Topic, MQTT_Set_Topic.xml): topics the gateway publishes
// values of its data array to, and topics whose values it writes into the array.
class MQTTTopicTables : public RuleTables {
public:
    static constexpr int kPublish = 0;
    static constexpr int kSubscribe = 1;
    static constexpr int kRows = 1024;
    static constexpr int kDataBytes = 1500; // input and output array sizes at every show

    enum PublishColumn {
        kPubTopic = 1,
        kPubRetained,
        kPubQoS,
        kPubDataType,
        kPubDimension,
        kPubPosition,
        kPubIPAddress,
        kPubInputTemplate,
        kPubTemplate,
        kPubOnChange,
        kPubOnCMD,
        kPubOnTimer,
        kPubTime,
        kPubChannel,
        kPubSwap,
        kPubSwapWord,
        kPubMnemonic,
    };
    enum SubscribeColumn {
        kSubTopic = 1,
        kSubRetained,
        kSubQoS,
        kSubDataType,
        kSubDimension,
        kSubPosition,
        kSubIPAddress,
        kSubPort,
        kSubEthType,
        kSubInputTemplate,
        kSubTemplate,
        kSubSwap,
        kSubSwapWord,
        kSubMnemonic,
    };

    // Sizes of the gateway's input (publish) and output (subscribe) data arrays.
    int NByte_IN = kDataBytes;
    int NByte_OUT = kDataBytes;
    int Working_Mode = 1;

    MQTTTopicTables();
    std::optional<CheckFailure> Controllo_dati() const override;
    // Besides the boxes: every template whose "$" signs pair up but that names a keyword
    // outside the template window's list. The check lets it pass (the device's keyword list is
    // not ours to close); the window asks before saving it and `gx114 check` tells it.
    std::vector<CheckFailure> Warnings(WarningsOf of = WarningsOf::Stored) const override;

    // The Template column of a table (the cells that open the template window).
    static int Template_Column(int table);

protected:
    void On_Reset() override;

private:
    std::optional<CheckFailure> Check_Table(int table) const;
};

RuleDocumentSchema MQTT_Set_Topic_Schema();

} // namespace gx
