/*
 * Builds the schema of the MQTT topic document, a publish table and a subscribe table, and checks
 * and warns about their rows. Controllo_dati runs Check_Table on publish and then on subscribe,
 * where every enabled row goes through the same steps, steered by a TableChecks record that names
 * each table's columns and messages. The topic is judged by the broker's rules, Dimension by the
 * data type, and Position against NByte_IN or NByte_OUT, which On_Reset puts back to the default
 * array size. Warnings adds a warning for each template keyword that the template window does not
 * list, on top of the base class warnings.
 */
#include "mqtt/mqtt_topics.h"

#include "common/checks.h"
#include "common/text_util.h"
#include "mqtt/mqtt_topic_names.h"
#include "mqtt/topic_template.h"
#include "text/text_table.h"

namespace gx {

namespace {

using T = MQTTTopicTables;

// Upper bound of the Time cell of a publish row whose OnTimer box is ticked; the lower bound is 1.
constexpr long long kMaxTime = 1000000000;

// Messages of the topic checks, publish then subscribe.
constexpr int kTextWildcardInName = 4122;
constexpr int kTextMisplacedWildcard = 4123;
// Indexed by table number, kPublish 0 and kSubscribe 1, so the first message is the publish one.
constexpr int kTextTopicTooLong[2] = {4124, 4125};
constexpr int kTextTopicNotText[2] = {4126, 4127};
// "Row %d, column \"" + title + "\" uses the keyword " + "$KEY$" + ", which is not in ..."
constexpr int kTextRowColumn = 1333;
constexpr int kTextUsesKeyword = 3028;
constexpr int kTextKeywordNotListed = 3029;

// The columns and messages that both tables check the same way.
struct TableChecks {
    // Column numbers within the table; -1 where the table has no such column, and Check_Table
    // tests for that before using it.
    int topic, data_type, dimension, position, ip, port, input_template, template_column;
    int data_type_text, dimension_int_text, dimension_float_text, dimension_other_text;
    int position_text, ip_text, port_text, input_template_text, template_text;
};

// The publish table has no Port column, so its port column and port message are -1.
constexpr TableChecks kPublishChecks{T::kPubTopic,
                                     T::kPubDataType,
                                     T::kPubDimension,
                                     T::kPubPosition,
                                     T::kPubIPAddress,
                                     -1,
                                     T::kPubInputTemplate,
                                     T::kPubTemplate,
                                     2852,
                                     2853,
                                     2854,
                                     2855,
                                     2856,
                                     2874,
                                     -1,
                                     2877,
                                     2878};
// The subscribe table fills every field, Port included.
constexpr TableChecks kSubscribeChecks{T::kSubTopic,
                                       T::kSubDataType,
                                       T::kSubDimension,
                                       T::kSubPosition,
                                       T::kSubIPAddress,
                                       T::kSubPort,
                                       T::kSubInputTemplate,
                                       T::kSubTemplate,
                                       2857,
                                       2858,
                                       2859,
                                       2860,
                                       2861,
                                       2875,
                                       2876,
                                       2879,
                                       2880};

// Each list is a function-local static, built on its first call and then shared by every column
// that uses it.
const SharedListItems &QoS_Items() {
    static const SharedListItems items = Make_List_Items({"0", "1", "2"});
    return items;
}
const SharedListItems &Data_Type_Items() {
    static const SharedListItems items = Make_List_Items({"Int", "Float", "String", "Base64"});
    return items;
}
const SharedListItems &Template_Items() {
    static const SharedListItems items = Make_List_Items({"$VALUE$"});
    return items;
}
const SharedListItems &Channel_Items() {
    // Sixty-five items in order: the channels 0 to 63, then "All".
    static const SharedListItems items = [] {
        ListItems channels;
        for (int c = 0; c <= 63; ++c)
            channels.push_back(std::to_string(c));
        channels.push_back("All");
        return Make_List_Items(std::move(channels));
    }();
    return items;
}
const SharedListItems &Eth_Type_Items() {
    static const SharedListItems items = Make_List_Items({"TCP", "UDP"});
    return items;
}

// A missing attribute reads as empty text; a hidden column stays in the schema and keeps its
// column number.
RuleColumn Text_Column(std::string attribute, int header, int hint, bool hidden = false) {
    return {.attribute = std::move(attribute),
            .header = header,
            .hint = hint,
            .cell = {.hidden = hidden},
            .missing = ""};
}
RuleColumn List_Column(std::string attribute, int header, int hint, SharedListItems items,
                       bool hidden = false) {
    return {.attribute = std::move(attribute),
            .header = header,
            .hint = hint,
            .cell = {.kind = ColumnKind::List, .items = std::move(items), .hidden = hidden},
            .missing = ""};
}
// Free text or the ready-made "$VALUE$"; the chooser name is the one Connect_Template_Window
// registers, so the cell opens the template window.
RuleColumn Template_Column(std::string attribute, int header, int hint) {
    return {.attribute = std::move(attribute),
            .header = header,
            .hint = hint,
            .cell = {.kind = ColumnKind::List_Free_Entry, .items = Template_Items()},
            .missing = "",
            .chooser = "TFTopicTemplate"};
}
// A check box that this mode neither shows nor stores.
RuleColumn Unstored_Check(int header, int hint) {
    // With no attribute the cell is neither read nor written, and a new row starts it as "N".
    return {.header = header,
            .hint = hint,
            .cell = {.kind = ColumnKind::Check, .hidden = true},
            .new_row = "N"};
}

// Only "MQTT_Publish" gets the publish tab and grid names; any other section gets the subscribe
// ones.
RuleTableSchema Topic_Table(std::string section, int tab, std::vector<RuleColumn> columns) {
    return {.section = section,
            // The i-th `row` fills row i + 1; another element is no rule.
            .named_rows_only = true,
            .tab_text = tab,
            .tab_object = section == "MQTT_Publish" ? "TS_MQTT_Publish" : "TS_MQTT_Subscribe",
            .grid_object = section == "MQTT_Publish" ? "ACG_Pub" : "ACG_Sub",
            .row_count = T::kRows,
            .key_column = 1,
            .error_row_text = -1,
            .columns = std::move(columns),
            // Publish positions are bytes of the input array, subscribe positions of the
            // output array.
            .spans = {{.array = section == "MQTT_Publish" ? DataArray::Input : DataArray::Output,
                       .position = "Position",
                       .size = "Dimension"}}};
}

// The topic as the broker would judge it: a publish topic is a name, a subscribe topic a filter.
void Check_Topic(RowCheck &row, int table, int column) {
    // A publish topic is refused for any "+" or "#", while a subscribe filter may hold them when
    // they fill a whole level.
    const bool publish = table == T::kPublish;
    const std::string &topic = row.Cell(column);
    const TopicProblem problem = publish ? Check_Topic_Name(topic) : Check_Topic_Filter(topic);
    int text = -1;
    switch (problem) {
    case TopicProblem::None:
        return;
    case TopicProblem::Wildcard_In_Name:
        text = kTextWildcardInName;
        break;
    case TopicProblem::Misplaced_Wildcard:
        text = kTextMisplacedWildcard;
        break;
    case TopicProblem::Too_Long:
        // The too-long message differs per table, chosen by the table number.
        text = kTextTopicTooLong[table];
        break;
    case TopicProblem::Control_Character:
    // Bad UTF-8 and refused characters share one message per table.
    case TopicProblem::Invalid_Utf8:
        text = kTextTopicNotText[table];
        break;
    }
    // None has already returned, so every case that gets here marks the topic cell.
    row.Fail_At(column, true, text);
}

// A template must pair its "$" signs; which keywords it names is the device's business (a
// keyword outside the template window's list is a warning, see Warnings).
void Check_Template(RowCheck &row, int column, int text) {
    // A hidden column is not checked, as happens to InputTemplate, which the schema builds hidden
    // in both tables.
    if (row.Shown(column))
        row.Fail_At(column, Error_In_Topic_Template(row.Cell(column)), text);
}

} // namespace

RuleDocumentSchema MQTT_Set_Topic_Schema() {
    // Root element and version of the stored file; the error row message serves both tables.
    RuleDocumentSchema schema{.file = ProjectFile::MQTT_Set_Topic,
                              .root = "MQTT_Set_Topic",
                              .version = "1.001",
                              .error_row_text = 2851};
    // Standard window texts, starting from message 2800, in a window 1100 wide.
    schema.window = Standard_Window_Texts({.first = 2800, .delete_question = 2823, .width = 1100});
    // The order of these columns must follow PublishColumn: the row number is column 0, Topic is 1
    // and Mnemonic is 17. The OnCMD and Channel columns carry no attribute and are never stored.
    schema.tables.push_back(Topic_Table(
        "MQTT_Publish", 2833,
        {
            Row_Number_Column(2814),
            {.attribute = "Topic", .header = 2815, .hint = 2819},
            Check_Column("Retained", 2816, 2820, ""),
            List_Column("QoS", 2817, 2821, QoS_Items()),
            List_Column("DataType", 2837, 2840, Data_Type_Items()),
            Text_Column("Dimension", 2838, 2841),
            Text_Column("Position", 2839, 2842),
            Text_Column("IPAddress", 2862, 2864, true),
            Text_Column("InputTemplate", 2863, 2865, true),
            Template_Column("Template", 2835, 2836),
            Check_Column("OnChange", 2881, 2882, "N"),
            {.header = 2883, .hint = 2886, .cell = {.kind = ColumnKind::Check, .hidden = true}},
            Check_Column("OnTimer", 2884, 2887, "N"),
            Text_Column("Time", 2885, 2888),
            {.header = 2890,
             .hint = 2891,
             .cell = {.kind = ColumnKind::List, .items = Channel_Items(), .hidden = true}},
            Unstored_Check(2893, 2895),
            Unstored_Check(2894, 2896),
            Text_Column("Mnemonic", 2818, 2822),
        }));
    // The order follows SubscribeColumn: Topic is 1 and Mnemonic is 14. Retained is hidden but
    // still stored, reading as empty text when it is missing.
    schema.tables.push_back(
        Topic_Table("MQTT_Subscribe", 2834,
                    {
                        Row_Number_Column(2824),
                        {.attribute = "Topic", .header = 2825, .hint = 2829},
                        {.attribute = "Retained",
                         .header = 2826,
                         .hint = 2830,
                         .cell = {.kind = ColumnKind::Check, .hidden = true},
                         .missing = ""},
                        List_Column("QoS", 2827, 2831, QoS_Items()),
                        List_Column("DataType", 2843, 2847, Data_Type_Items()),
                        Text_Column("Dimension", 2844, 2848),
                        Text_Column("Position", 2845, 2849),
                        Text_Column("IPAddress", 2866, 2870, true),
                        Text_Column("Port", 2867, 2871, true),
                        List_Column("EthType", 2868, 2872, Eth_Type_Items(), true),
                        Text_Column("InputTemplate", 2869, 2873, true),
                        Template_Column("Template", 2846, 2850),
                        Unstored_Check(2893, 2897),
                        Unstored_Check(2894, 2898),
                        Text_Column("Mnemonic", 2828, 2832),
                    }));
    return schema;
}

MQTTTopicTables::MQTTTopicTables() : RuleTables(MQTT_Set_Topic_Schema()) {}

// Static, so callers can map a table to its template column without an instance; any table other
// than kPublish gets the subscribe column.
int MQTTTopicTables::Template_Column(int table) {
    return table == kPublish ? static_cast<int>(kPubTemplate) : static_cast<int>(kSubTemplate);
}

// Puts the working mode and both array sizes back to their defaults, so that Position bounds and
// template keywords start from known values.
void MQTTTopicTables::On_Reset() {
    Working_Mode = kMqttWorkingMode;
    NByte_IN = kDataBytes;
    NByte_OUT = kDataBytes;
}

// The first failure found stops the check, so subscribe problems show only once the publish table
// passes.
std::optional<CheckFailure> MQTTTopicTables::Controllo_dati() const {
    if (auto failure = Check_Table(kPublish))
        return failure;
    return Check_Table(kSubscribe);
}

std::vector<CheckFailure> MQTTTopicTables::Warnings(WarningsOf of) const {
    // The base warnings come first; template keyword warnings are appended after them, table by
    // table and row by row.
    std::vector<CheckFailure> warnings = RuleTables::Warnings(of);
    for (int table : {kPublish, kSubscribe}) {
        const TableChecks &c = table == kPublish ? kPublishChecks : kSubscribeChecks;
        // Keywords depend on the working mode; outside kMqttWorkingMode the list is empty and
        // every "$...$" is unknown.
        const std::vector<TemplateKeyword> keywords = Template_Keywords(Working_Mode, table);
        const std::string tab = Text(table_schema(table).tab_text) + ": ";
        const int rules = Rule_Count(table);
        for (int row = 1; row <= rules; ++row) {
            // Both template columns of the row are scanned, but only those shown.
            for (int column : {c.input_template, c.template_column}) {
                const std::string &cell = Cell(table, row, column);
                // A template the check refuses is told by the check, not here.
                if (!Column_Shown(table, column) || Error_In_Topic_Template(cell))
                    continue;
                // The first unlisted keyword with its signs: "t=$TIME$" with only VALUE listed
                // gives "$TIME$".
                const std::optional<std::string> unknown = Unknown_Template_Keyword(cell, keywords);
                if (!unknown)
                    continue;
                CheckFailure warning{
                    .table = table, .row = row, .column = column, .text = kTextUsesKeyword};
                // Pieces follow the pattern noted at the message numbers above: tab name, row and
                // column title, then the keyword between two fixed texts.
                warning.message = tab + Text_Format(kTextRowColumn, {row}) +
                                  grid(table).Title(column) + Text(kTextUsesKeyword) + *unknown +
                                  Text(kTextKeywordNotListed);
                warnings.push_back(std::move(warning));
            }
        }
    }
    return warnings;
}

std::optional<CheckFailure> MQTTTopicTables::Check_Table(int table) const {
    const bool publish = table == kPublish;
    const TableChecks &c = publish ? kPublishChecks : kSubscribeChecks;
    // Publish positions count bytes of the input array and subscribe positions bytes of the output
    // array.
    const int nbyte = publish ? NByte_IN : NByte_OUT;
    // The callback runs once per row that Check_Enabled_Rules hands it and marks failures through
    // the row.
    return Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
        Check_Topic(row, table, c.topic);
        // Trimmed and upper-cased, so " float " counts as FLOAT; an empty type fails.
        const std::string type = To_Upper_Ascii(Trim_View(row.Cell(c.data_type)));
        row.Fail_At(c.data_type, type.empty(), c.data_type_text);
        const int dimension = row.Number(c.dimension);
        // INT takes 1, 2, 4 or 8 bytes, FLOAT takes 4 or 8, and any other type takes any positive
        // size: FLOAT with 2 fails, String with 2 passes.
        if (type == "INT")
            row.Fail_At(c.dimension,
                        dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8,
                        c.dimension_int_text);
        else if (type == "FLOAT")
            row.Fail_At(c.dimension, dimension != 4 && dimension != 8, c.dimension_float_text);
        else
            row.Fail_At(c.dimension, dimension <= 0, c.dimension_other_text);
        // With 1500 bytes the allowed positions are 0 to 1499.
        row.Range_With_Limit(c.position, 0, nbyte - 1, c.position_text);
        // IP address and port are checked only when their columns are shown, and the schema builds
        // them hidden.
        if (row.Shown(c.ip))
            row.Fail_At(c.ip, !Split_IP_Address(row.Cell(c.ip)).valid, c.ip_text);
        // Only the subscribe table has a port, and its check is skipped when the port is -1.
        if (c.port >= 0 && row.Shown(c.port))
            row.Range(c.port, 0, 65535, c.port_text);
        Check_Template(row, c.input_template, c.input_template_text);
        Check_Template(row, c.template_column, c.template_text);
        // Time is required only for a publish row with OnTimer ticked; it must lie from 1 to
        // kMaxTime.
        if (publish && row.Ticked(kPubOnTimer))
            row.Range(kPubTime, 1, kMaxTime, 2889);
    });
}

} // namespace gx
