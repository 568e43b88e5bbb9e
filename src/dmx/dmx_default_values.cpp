/*
 * Describes the DMX default-value document as a rule schema and sizes its one table to the
 * configured channel count. DMX_Default_Values_Schema gives a table of up to 512 rows (row number,
 * default value 0 to 255, mnemonic) whose window offers no insert, delete, copy or paste command.
 * DMX_Channel_Count reads DMX_Num_Channels from the project parameters, and On_Show uses it to set
 * the row count, passing on any note about an unusable value. Controllo_dati checks the default
 * value of each row the rule walk yields.
 */
#include "dmx/dmx_default_values.h"

#include "common/lenient_int.h"
#include "text/text_table.h"

#include <climits>

namespace gx {

namespace {

// Message texts for a DMX_Num_Channels value that is not a number, or is a number outside 1 to
// kMaxChannels.
constexpr int kTextChannelsNotANumber = 4120;
constexpr int kTextChannelsOutOfRange = 4121;

} // namespace

RuleDocumentSchema DMX_Default_Values_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::DMX_Default_Values,
                              .root = "DMX_Default_Values",
                              .version = "1.000",
                              .error_row_text = 3211};
    schema.window = Standard_Window_Texts(
        {.first = 3200,
         .width = 475,
         .commands = {.insert = false, .del = false, .copy = false, .paste = false}});
    // The schema holds the full kMaxChannels rows; On_Show narrows the shown count to the
    // configured one.
    RuleTableSchema table{.row_element = "Row",
                          .grid_object = "ACG_DMX_Def_Val",
                          .row_count = DMXDefaultValueTables::kMaxChannels,
                          .walk = RuleWalk::Every_Row};
    table.columns = {
        Row_Number_Column(3206),
        {.attribute = "Default_Value",
         .header = 3207,
         .hint = 3209,
         .new_row = "0",
         .missing = "0",
         .check = In_Range(0, 255, 3212)},
        {.attribute = "Mnemonic", .header = 3208, .hint = 3210, .missing = ""},
    };
    // Channel n sends byte n - 1 of the output array.
    table.spans = {{.array = DataArray::Output, .rule = SpanSize::Row_Byte}};
    schema.tables.push_back(std::move(table));
    return schema;
}

int DMX_Channel_Count(const ProjectContext &context, std::string *note) {
    const std::optional<std::string> text = context.Parameter("DMX_Num_Channels");
    // A missing parameter is not an error: the full universe is used and no note is written.
    if (!text)
        return DMXDefaultValueTables::kMaxChannels;
    // INT_MIN as the fallback marks text that is not a number, so it can be told apart from a
    // number out of range; e.g. "600" reads as 600, fails the range test and gives the
    // out-of-range note with 600 and 512.
    const int count = Lenient_Int(*text, INT_MIN);
    if (count >= 1 && count <= DMXDefaultValueTables::kMaxChannels)
        return count;
    if (note != nullptr) {
        *note =
            count == INT_MIN
                ? Text_Format(kTextChannelsNotANumber, {DMXDefaultValueTables::kMaxChannels})
                : Text_Format(kTextChannelsOutOfRange, {count, DMXDefaultValueTables::kMaxChannels,
                                                        DMXDefaultValueTables::kMaxChannels});
    }
    return DMXDefaultValueTables::kMaxChannels;
}

DMXDefaultValueTables::DMXDefaultValueTables() : RuleTables(DMX_Default_Values_Schema()) {}

void DMXDefaultValueTables::On_Show(const ProjectContext &context) {
    std::string note;
    // Table 0 is resized every time the window is shown, so a changed parameter takes effect at
    // the next show.
    Set_Row_Count(0, DMX_Channel_Count(context, &note));
    if (!note.empty())
        Add_Show_Note(std::move(note));
}

std::optional<CheckFailure> DMXDefaultValueTables::Controllo_dati() const {
    // Only the default value has a check; the mnemonic is free text.
    return Check_Enabled_Rules(*this, 0, [](RowCheck &row) { row.Apply(kDefaultValue); });
}

} // namespace gx
