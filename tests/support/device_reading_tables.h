#pragma once

#include "tables/rule_tables.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

namespace gx::test {

// A rule table whose device reads two boxes otherwise than its editor: Enable is ticked in the
// editor when it holds "Y" with blanks around, for the device only when exactly "Y"; Timer is
// ticked in the editor only when exactly "Y", for the device also as " y ". It is stored as
// CAN_Rec_Frames.xml (root "Reading") and its check passes every row.
class DeviceReadingTables : public RuleTables {
public:
    enum Column { kEnable = 1, kKey, kTimer };

    DeviceReadingTables() : RuleTables(Schema()) {}

    static RuleDocumentSchema Schema() {
        RuleDocumentSchema schema{
            .file = ProjectFile::CAN_Rec_Frames, .root = "Reading", .error_row_text = 1944};
        RuleTableSchema table{.tab_text = 2306, // "Modbus Read"
                              .grid_object = "ACG_Reading",
                              .row_count = 6,
                              .key_column = kKey,
                              .enable_column = kEnable};
        RuleColumn enable = Enable_Column(1909, -1); // "Enable"
        enable.device_tick = TickRule::Exactly_Y;
        RuleColumn timer = Check_Column("Timer", 2014, -1, "N", TickRule::Exactly_Y); // "OnTimer"
        timer.device_tick = TickRule::Trimmed_Upper_Case_Y;
        table.columns = {Row_Number_Column(1908),
                         enable,
                         {.attribute = "Key", .header = 1910, .missing = ""},
                         timer};
        schema.tables.push_back(std::move(table));
        return schema;
    }

    std::optional<CheckFailure> Controllo_dati() const override { return std::nullopt; }

    // The document of rules, each given as its Enable, Key and Timer texts.
    static std::string Document(std::initializer_list<std::array<const char *, 3>> rows) {
        std::string text = "<Reading>";
        for (const auto &row : rows)
            text += std::string("<row Enable=\"") + row[0] + "\" Key=\"" + row[1] + "\" Timer=\"" +
                    row[2] + "\"/>";
        return text + "</Reading>";
    }
};

} // namespace gx::test
