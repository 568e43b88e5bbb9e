/*
 * Tests MQTTTopicTables: the first failure Controllo_dati reports, template keyword warnings, row
 * insertion, and saving and loading the XML document. Each test builds rows from the Valid_Publish
 * or Valid_Subscribe cell maps through Put, changes the cells under test, then checks cells,
 * counts, messages or document text. SetUp fills the default texts before every fixture test,
 * because expected messages are built from Text() ids. The topic_template free functions are
 * tested directly near the end.
 */
#include "mqtt/mqtt_topics.h"

#include "common/file_io.h"
#include "mqtt/mqtt_topic_names.h"
#include "mqtt/topic_template.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using T = MQTTTopicTables;
using Cells = std::map<int, std::string>;

// Short names for the two table indices, so the case list stays readable; Cell, Set_Cell and a
// failure's table all use these same values.
constexpr int P = T::kPublish;
constexpr int S = T::kSubscribe;

// A publish row the check accepts: Int with dimension 2, position 0, the known keyword $VALUE$ (so
// no warning), and the timer off, so the empty Time passes.
Cells Valid_Publish() {
    return {{T::kPubTopic, "plant/line1/temp"},
            {T::kPubRetained, "N"},
            {T::kPubQoS, "0"},
            {T::kPubDataType, "Int"},
            {T::kPubDimension, "2"},
            {T::kPubPosition, "0"},
            {T::kPubTemplate, "$VALUE$"},
            {T::kPubOnChange, "Y"},
            {T::kPubOnTimer, "N"},
            {T::kPubTime, ""},
            {T::kPubMnemonic, ""}};
}
// Subscribe counterpart: a "+" wildcard is allowed here (on publish it fails with 4122), and Float
// takes dimension 4 (2 fails, see SubscribeFloatDimension2).
Cells Valid_Subscribe() {
    return {{T::kSubTopic, "plant/+/set"}, {T::kSubQoS, "1"},       {T::kSubDataType, "Float"},
            {T::kSubDimension, "4"},       {T::kSubPosition, "10"}, {T::kSubTemplate, ""},
            {T::kSubMnemonic, ""}};
}

// Writes each listed cell in turn; columns not in the map keep what the row already held, so a
// later Put overlays a row rather than replacing it.
void Put(T &tables, int table, int row, const Cells &cells) {
    for (const auto &[column, text] : cells)
        tables.Set_Cell(table, row, column, text);
}

class MqttTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
    // Each test gets its own temporary directory for the documents it writes.
    const test::TempDir dir{"gx_mqtt"};
};

// One check case: the cells written over row 3 of `table`, and the pieces of the message the check
// must return.
struct MqttCase {
    const char *name;
    int table;
    Cells change;
    int text; // -1: passes
    // When set, its decimal digits follow the text id, e.g. Position1500 expects Text(2851) + "3"
    // + Text(2856) + "1499", 1499 being the largest position that passes.
    std::optional<long long> limit = std::nullopt;
    const char *after = ""; // text after the message
};

// Adds gtest's parameter interface to the fixture, so each MqttCase runs as its own test, named by
// the lambda at the end of the instantiation.
class MqttCheckTest : public MqttTest, public ::testing::WithParamInterface<MqttCase> {};

// The case's cells go into row 3 of its table; rows 1 and 2 of both tables are valid rules.
TEST_P(MqttCheckTest, FirstFailure) {
    T tables;
    // All three rows start valid, so any failure must come from the cells the case overlays on row
    // 3.
    for (int row = 1; row <= 3; ++row) {
        Put(tables, P, row, Valid_Publish());
        Put(tables, S, row, Valid_Subscribe());
    }
    Put(tables, GetParam().table, 3, GetParam().change);
    // An empty result means every rule passed; otherwise it holds the first failing rule's table
    // and message.
    const auto failure = tables.Controllo_dati();
    if (GetParam().text < 0) {
        // gtest evaluates the streamed text only when the expectation fails, so `failure->message`
        // is read only when a failure exists.
        EXPECT_FALSE(failure) << failure->message;
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->table, GetParam().table);
    // Message layout: the prefix text, the row number, then the case's text id.
    std::string expected = Text(2851) + "3" + Text(GetParam().text);
    if (GetParam().limit)
        expected += std::to_string(*GetParam().limit);
    EXPECT_EQ(failure->message, expected + GetParam().after);
}

// " int " with dimension 3 fails with 2853, not the no-type text 2852, so the type is read trimmed
// and case-insensitively. Topics of 65535 bytes pass and 65536 fail (4124 publish, 4125
// subscribe). Bad topic characters or broken UTF-8 give 4126 on publish and 4127 on subscribe. The
// input template and port columns are not checked, even with values that would fail elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, MqttCheckTest,
    ::testing::Values(
        MqttCase{"FloatDimension2", P, {{T::kPubDataType, "Float"}, {T::kPubDimension, "2"}}, 2854},
        MqttCase{"IntDimension3", P, {{T::kPubDataType, " int "}, {T::kPubDimension, "3"}}, 2853},
        MqttCase{
            "StringDimension0", P, {{T::kPubDataType, "String"}, {T::kPubDimension, "0"}}, 2855},
        MqttCase{"StringDimension1", P, {{T::kPubDataType, "String"}, {T::kPubDimension, "1"}}, -1},
        MqttCase{"NoDataType", P, {{T::kPubDataType, " "}}, 2852},
        MqttCase{"Position1499", P, {{T::kPubPosition, "1499"}}, -1},
        MqttCase{"Position1500", P, {{T::kPubPosition, "1500"}}, 2856, 1499},
        MqttCase{"NoTimerTimeZero", P, {{T::kPubOnTimer, "N"}, {T::kPubTime, "0"}}, -1},
        MqttCase{"TimerTimeZero", P, {{T::kPubOnTimer, "Y"}, {T::kPubTime, "0"}}, 2889},
        MqttCase{"TimerTimeMax", P, {{T::kPubOnTimer, "Y"}, {T::kPubTime, "1000000000"}}, -1},
        MqttCase{"TemplateOddDollars", P, {{T::kPubTemplate, "$VALUE"}}, 2878},
        MqttCase{"TemplateWithoutKeywords", P, {{T::kPubTemplate, "{\"t\": 1}"}}, -1},
        MqttCase{"TemplateKnownKeywordInText", P, {{T::kPubTemplate, "{\"t\": $VALUE$}"}}, -1},
        // Only an odd number of "$" fails: which keywords a template names is the device's
        // business (a keyword outside the window's list is a warning, below).
        MqttCase{"TemplateUnknownKeyword", P, {{T::kPubTemplate, "$VALUE$ $UNIT$"}}, -1},
        MqttCase{"TemplateTimeAndValue",
                 P,
                 {{T::kPubTemplate, "{\"t\":$TIME$,\"v\":$VALUE$}"}},
                 -1},
        MqttCase{"TemplateEmptyKeyword", S, {{T::kSubTemplate, "a$$b"}}, -1},
        MqttCase{"TemplateThreeDollars", S, {{T::kSubTemplate, "$TIME$ $"}}, 2880},
        MqttCase{"HiddenInputTemplateNotChecked", P, {{T::kPubInputTemplate, "$"}}, -1},
        MqttCase{"PublishWildcard", P, {{T::kPubTopic, "plant/+/temp"}}, 4122},
        MqttCase{"PublishHash", P, {{T::kPubTopic, "plant/#"}}, 4122},
        MqttCase{"PublishEmptyLevels", P, {{T::kPubTopic, "/plant//temp/"}}, -1},
        MqttCase{"PublishNonAscii",
                 P,
                 {{T::kPubTopic, "Anlage/Temperatur/\xC2\xB0"
                                 "C"}},
                 -1},
        MqttCase{"PublishControlCharacter", P, {{T::kPubTopic, "a\tb"}}, 4126},
        // The control and non-character ranges the MQTT standard names, at their edges.
        MqttCase{"PublishNul", P, {{T::kPubTopic, std::string("a\0b", 3)}}, 4126},
        MqttCase{"PublishU001F", P, {{T::kPubTopic, "a\x1F"}}, 4126},
        MqttCase{"PublishU0020", P, {{T::kPubTopic, "a b"}}, -1},
        MqttCase{"PublishU007E", P, {{T::kPubTopic, "a~"}}, -1},
        MqttCase{"PublishU007F", P, {{T::kPubTopic, "a\x7F"}}, 4126},
        MqttCase{"PublishU0080", P, {{T::kPubTopic, "a\xC2\x80"}}, 4126},
        MqttCase{"PublishU009F", P, {{T::kPubTopic, "a\xC2\x9F"}}, 4126},
        MqttCase{"PublishU00A0", P, {{T::kPubTopic, "a\xC2\xA0"}}, -1},
        MqttCase{"PublishUFDCF", P, {{T::kPubTopic, "a\xEF\xB7\x8F"}}, -1},
        MqttCase{"PublishUFDD0", P, {{T::kPubTopic, "a\xEF\xB7\x90"}}, 4126},
        MqttCase{"PublishUFDEF", P, {{T::kPubTopic, "a\xEF\xB7\xAF"}}, 4126},
        MqttCase{"PublishUFDF0", P, {{T::kPubTopic, "a\xEF\xB7\xB0"}}, -1},
        MqttCase{"PublishUFFFD", P, {{T::kPubTopic, "a\xEF\xBF\xBD"}}, -1},
        MqttCase{"PublishUFFFE", P, {{T::kPubTopic, "a\xEF\xBF\xBE"}}, 4126},
        MqttCase{"PublishUFFFF", P, {{T::kPubTopic, "a\xEF\xBF\xBF"}}, 4126},
        MqttCase{"PublishU1FFFE", P, {{T::kPubTopic, "a\xF0\x9F\xBF\xBE"}}, 4126},
        MqttCase{"PublishU10FFFF", P, {{T::kPubTopic, "a\xF4\x8F\xBF\xBF"}}, 4126},
        MqttCase{"PublishU10FFFD", P, {{T::kPubTopic, "a\xF4\x8F\xBF\xBD"}}, -1},
        MqttCase{"PublishSurrogate", P, {{T::kPubTopic, "a\xED\xA0\x80"}}, 4126},
        MqttCase{"SubscribeU0085", S, {{T::kSubTopic, "a/\xC2\x85"}}, 4127},
        MqttCase{"SubscribeUFFFE", S, {{T::kSubTopic, "a/\xEF\xBF\xBE/#"}}, 4127},
        MqttCase{"PublishBrokenUtf8", P, {{T::kPubTopic, "a\xC3"}}, 4126},
        MqttCase{"PublishTopicOf64K", P, {{T::kPubTopic, std::string(65536, 'a')}}, 4124},
        MqttCase{"PublishTopicOfMaxLength", P, {{T::kPubTopic, std::string(65535, 'a')}}, -1},
        MqttCase{"SubscribeWildcardLevels", S, {{T::kSubTopic, "+/a/+/#"}}, -1},
        MqttCase{"SubscribeHashOnly", S, {{T::kSubTopic, "#"}}, -1},
        MqttCase{"SubscribeHashNotLast", S, {{T::kSubTopic, "a/#/b"}}, 4123},
        MqttCase{"SubscribePlusInLevel", S, {{T::kSubTopic, "a/b+/c"}}, 4123},
        MqttCase{"SubscribeTopicOf64K", S, {{T::kSubTopic, std::string(65536, 'a')}}, 4125},
        MqttCase{"SubscribeFloatDimension2", S, {{T::kSubDimension, "2"}}, 2859},
        MqttCase{"SubscribePosition1500", S, {{T::kSubPosition, "1500"}}, 2861, 1499},
        MqttCase{"SubscribeHiddenPortNotChecked", S, {{T::kSubPort, "70000"}}, -1},
        MqttCase{"SubscribeTemplateOdd", S, {{T::kSubTemplate, "$"}}, 2880}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MqttTest, OnlyRulesUpToTheFirstEmptyTopicAreCheckedAndWritten) {
    T tables;
    Put(tables, P, 1, Valid_Publish());
    Put(tables, P, 3, Valid_Publish());
    // This row would fail on its dimension if the check reached it.
    tables.Set_Cell(P, 3, T::kPubDimension, "x");
    EXPECT_FALSE(tables.Controllo_dati());
    // Row 2 has an empty topic, so counting and checking stop there and row 3 is ignored.
    EXPECT_EQ(tables.Rule_Count(P), 1);
    EXPECT_EQ(tables.Unsaved_Data_Row(P), 2); // the window asks before dropping row 3
}

TEST_F(MqttTest, InsertOnTheSubscribePageLeavesThePublishTableAlone) {
    T tables;
    Put(tables, P, 1, Valid_Publish());
    Put(tables, S, 1, Valid_Subscribe());
    // Shifts the subscribe rows down one, leaving an empty row 1.
    tables.Insert_Row(S, 1);
    EXPECT_EQ(tables.Cell(S, 1, T::kSubTopic), "");
    EXPECT_EQ(tables.Cell(S, 1, T::kSubQoS), "");
    EXPECT_EQ(tables.Cell(S, 2, T::kSubTopic), "plant/+/set");
    // The publish table's row 1 is unchanged.
    EXPECT_EQ(tables.Cell(P, 1, T::kPubTopic), "plant/line1/temp");
}

// A template written through the template window (line breaks included) comes back unchanged.
TEST_F(MqttTest, TemplateRoundTrip) {
    // Besides line breaks and a tab, the text holds a quote, an ampersand and angle brackets,
    // which the XML must escape and the load must restore.
    const std::string templ = "{\r\n  \"value\": $VALUE$,\n\t\"unit\": \"\xC2\xB0"
                              "C\" & <ok>\n}";
    const fs::path path = dir / "MQTT_Set_Topic.xml";
    T tables;
    Put(tables, P, 1, Valid_Publish());
    tables.Set_Cell(P, 1, T::kPubTemplate, templ);
    Put(tables, S, 1, Valid_Subscribe());
    tables.Set_Cell(S, 1, T::kSubTemplate, templ);
    // The template holds two "$", so the check passes before the save.
    ASSERT_FALSE(tables.Controllo_dati());
    ASSERT_TRUE(tables.Save(path).ok());

    T again;
    ASSERT_TRUE(again.Load(path).ok());
    EXPECT_EQ(again.Cell(P, 1, T::kPubTemplate), templ);
    EXPECT_EQ(again.Cell(S, 1, T::kSubTemplate), templ);
    // Loading and serialising again gives the same document, not only the same cells.
    EXPECT_EQ(again.Document_Text(), tables.Document_Text());
}

TEST_F(MqttTest, DocumentLayoutAndFallBacksOfOlderDocuments) {
    const fs::path path = dir / "MQTT_Set_Topic.xml";
    // An older document: a publish row with only Topic, Retained, QoS and Mnemonic, and an empty
    // subscribe section.
    ASSERT_TRUE(Write_File_Atomic(path, "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" "
                                        "Retained=\"Y\" QoS=\"1\" Mnemonic=\"m\"/></MQTT_Publish>"
                                        "<MQTT_Subscribe/></MQTT_Set_Topic>")
                    .ok());
    T tables;
    ASSERT_TRUE(tables.Load(path).ok());
    // A missing DataType loads empty, while the missing flags load as "N".
    EXPECT_EQ(tables.Cell(P, 1, T::kPubDataType), "");
    EXPECT_EQ(tables.Cell(P, 1, T::kPubOnChange), "N");
    EXPECT_EQ(tables.Cell(P, 1, T::kPubOnTimer), "N");
    EXPECT_EQ(tables.Cell(P, 1, T::kPubSwap), "N");
    const auto failure = tables.Controllo_dati();
    ASSERT_TRUE(failure);
    // The empty DataType makes row 1 fail with 2852, the same text as the NoDataType case.
    EXPECT_EQ(failure->message, Text(2851) + "1" + Text(2852));
    // The rewritten row lists its attributes in a fixed order, with the missing ones empty or "N",
    // and the document ends with a version comment.
    EXPECT_EQ(tables.Document_Text(),
              "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"Y\" QoS=\"1\" "
              "DataType=\"\" Dimension=\"\" Position=\"\" IPAddress=\"\" InputTemplate=\"\" "
              "Template=\"\" OnChange=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"m\"/>"
              "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic><!--SW_VERSION = 1.001-->");
}

// A keyword outside the template window's list passes the check but is a warning (asked at OK,
// told by `gx114 check`): one per template, at its row and column; hidden columns and templates
// the check refuses are not warned about.
TEST_F(MqttTest, UnknownKeywordsAreWarningsNotFailures) {
    T tables;
    Put(tables, P, 1, Valid_Publish());
    // $TIME$ is not in the publish keyword list, so this template passes the check but warns once.
    tables.Set_Cell(P, 1, T::kPubTemplate, "{\"t\":$TIME$,\"v\":$VALUE$}");
    // The input template column is hidden, so this keyword is not warned about.
    tables.Set_Cell(P, 1, T::kPubInputTemplate, "$HIDDEN$");
    Put(tables, P, 2, Valid_Publish()); // "$VALUE$": known
    Put(tables, S, 1, Valid_Subscribe());
    // Two adjacent dollars make the empty keyword $$, which passes the check but warns.
    tables.Set_Cell(S, 1, T::kSubTemplate, "a$$b");
    EXPECT_FALSE(tables.Controllo_dati());

    const std::vector<CheckFailure> warnings = tables.Warnings();
    // Publish warnings come before subscribe ones: row 2's $VALUE$ is known and the hidden column
    // is skipped, leaving two.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].table, P);
    EXPECT_EQ(warnings[0].row, 1);
    EXPECT_EQ(warnings[0].column, T::kPubTemplate);
    EXPECT_EQ(warnings[0].message,
              "MQTT Publish: Row 1, column \"Template\" uses the keyword $TIME$, which is not in "
              "the list of keywords of the template window: the device must know it.");
    EXPECT_EQ(warnings[1].table, S);
    EXPECT_EQ(warnings[1].message,
              "MQTT Subscribe: Row 1, column \"Template\" uses the keyword $$, which is not in "
              "the list of keywords of the template window: the device must know it.");
    // A save writes templates unchanged: the window asks the same at OK.
    EXPECT_EQ(tables.Warnings(T::WarningsOf::Saved).size(), 2u);

    // Three dollars make this template fail the check, and a refused template is left out of the
    // warnings, so only the publish one remains.
    tables.Set_Cell(S, 1, T::kSubTemplate, "a$$b$"); // refused by the check, not warned
    ASSERT_TRUE(tables.Controllo_dati());
    EXPECT_EQ(tables.Warnings().size(), 1u);
}

TEST(TopicTemplate, KeywordsAndDollarCount) {
    // A template fails only on an odd number of "$"; surrounding spaces and text with no keywords
    // pass.
    EXPECT_FALSE(Error_In_Topic_Template(" $VALUE$ "));
    EXPECT_TRUE(Error_In_Topic_Template("$VALUE"));
    EXPECT_FALSE(Error_In_Topic_Template("no keywords"));
    // Keywords are stored without their dollars: the publish list for kMqttWorkingMode has only
    // VALUE.
    const auto keywords = Template_Keywords(kMqttWorkingMode, kTemplatePublish);
    ASSERT_EQ(keywords.size(), 1u);
    EXPECT_EQ(keywords[0].keyword, "VALUE");
    EXPECT_FALSE(Unknown_Template_Keyword("$VALUE$/$VALUE$", keywords));
    // Matching is case-sensitive, and the first unknown keyword is returned with its dollars.
    EXPECT_EQ(Unknown_Template_Keyword("$VALUE$/$value$", keywords), "$value$");
    // With 2 in place of kMqttWorkingMode, the publish list is empty.
    EXPECT_TRUE(Template_Keywords(2, kTemplatePublish).empty());
}

// The i-th `row` of a section fills row i + 1: another element is no rule, and is not kept.
TEST_F(MqttTest, ElementsThatAreNotRowsAreNoRules) {
    const fs::path path = dir / "MQTT_Set_Topic.xml";
    // The `note` and `x` elements come before the rows, yet the `row` after each still fills row 1
    // of its table.
    ASSERT_TRUE(Write_File_Atomic(path, "<MQTT_Set_Topic><MQTT_Publish><note/><row Topic=\"a\" "
                                        "Retained=\"N\" QoS=\"0\" Mnemonic=\"\"/>"
                                        "</MQTT_Publish><MQTT_Subscribe><x Topic=\"b\"/><row "
                                        "Topic=\"c\" Retained=\"\" QoS=\"1\" Mnemonic=\"\"/>"
                                        "</MQTT_Subscribe></MQTT_Set_Topic>")
                    .ok());
    T tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(tables.Cell(P, 1, T::kPubTopic), "a");
    EXPECT_EQ(tables.Rule_Count(P), 1);
    EXPECT_EQ(tables.Cell(S, 1, T::kSubTopic), "c");
    EXPECT_EQ(tables.Rule_Count(S), 1);
    // Skipped elements are not written back into the document.
    EXPECT_EQ(tables.Document_Text().find("note"), std::string::npos);
}

} // namespace
} // namespace gx
