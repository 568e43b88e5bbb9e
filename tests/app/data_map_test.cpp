#include "app/data_map.h"
#include "app/data_map_picture.h"

#include "app/editor_registry.h"
#include "common/file_io.h"
#include "device/device_image.h"
#include "opcua/nodeset_export.h"
#include "project/project_context.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;

DataSpan Span(long long start, long long end, DataArray array, int row = 1) {
    return {.start = start,
            .end = end,
            .array = array,
            .window = "T",
            .row = row,
            .name = "",
            .caption = "T"};
}

struct ProblemCase {
    const char *what;
    std::vector<DataSpan> spans;
    std::vector<std::string> problems;
};

class MapProblems : public testing::TestWithParam<ProblemCase> {};

TEST_P(MapProblems, AreFoundAsTheyShould) {
    EXPECT_EQ(Find_Map_Problems(GetParam().spans), GetParam().problems) << GetParam().what;
}

using D = DataArray;
INSTANTIATE_TEST_SUITE_P(
    Cases, MapProblems,
    testing::Values(
        ProblemCase{"touching spans do not overlap",
                    {Span(0, 9, D::OpcUa, 1), Span(10, 19, D::OpcUa, 2), Span(0, 9, D::Input, 1),
                     Span(10, 19, D::Input, 2)},
                    {}},
        ProblemCase{"one shared byte at the edge overlaps",
                    {Span(0, 9, D::Input, 1), Span(9, 12, D::Input, 2), Span(0, 12, D::OpcUa)},
                    {"Bytes 9 to 9 are used by 2 rules: T row 1 and row 2"}},
        ProblemCase{"a span inside another overlaps by its own bytes",
                    {Span(0, 20, D::Shared, 1), Span(5, 6, D::Shared, 2), Span(0, 20, D::OpcUa)},
                    {"Bytes 5 to 6 are used by 2 rules: T row 1 and row 2"}},
        ProblemCase{"the input and the output array do not share bytes",
                    {Span(0, 9, D::Input), Span(0, 9, D::Output), Span(0, 9, D::OpcUa)},
                    {}},
        ProblemCase{"bytes read by OPC UA that no rule fills, each gap once",
                    {Span(0, 19, D::OpcUa), Span(5, 9, D::Input), Span(8, 12, D::Output)},
                    {"Bytes 0 to 4 are read by OPC UA and filled by no rule: T row 1",
                     "Bytes 13 to 19 are read by OPC UA and filled by no rule: T row 1"}},
        ProblemCase{"bytes a rule fills that no OPC UA variable reads",
                    {Span(0, 3, D::OpcUa, 1), Span(6, 7, D::OpcUa, 2), Span(0, 9, D::Input)},
                    {"Bytes 4 to 5 are filled by a rule and read by no OPC UA variable: T row 1",
                     "Bytes 8 to 9 are filled by a rule and read by no OPC UA variable: T row 1"}},
        ProblemCase{"rules that meet make one range naming each of them once",
                    {Span(0, 9, D::Input, 1), Span(5, 14, D::Input, 2), Span(10, 19, D::Input, 3),
                     Span(30, 31, D::Input, 4), Span(0, 19, D::OpcUa, 5)},
                    {"Bytes 5 to 14 are used by 3 rules: T row 1, row 2 and row 3",
                     "Bytes 30 to 31 are filled by a rule and read by no OPC UA variable: T row "
                     "4"}},
        ProblemCase{"a long rule holding two separate piles is named in both ranges",
                    {Span(0, 99, D::Shared, 1), Span(10, 10, D::Shared, 2),
                     Span(50, 51, D::Shared, 3), Span(51, 51, D::Shared, 4),
                     Span(0, 99, D::OpcUa, 5)},
                    {"Bytes 10 to 10 are used by 2 rules: T row 1 and row 2",
                     "Bytes 50 to 51 are used by 3 rules: T row 1, row 3 and row 4"}},
        ProblemCase{"variables that meet are named like rules",
                    {Span(0, 3, D::OpcUa, 1), Span(2, 5, D::OpcUa, 2), Span(0, 5, D::Input, 3)},
                    {"Bytes 2 to 3 are used by 2 rules: T row 1 and row 2"}}));

// A model whose field side exchanges whole areas: each variable against the area of its flow
// (read-only: what the peer sends; writable: what it receives), the areas' own bytes never a
// problem, rules still checked among themselves.
DataSpan Variable(long long start, long long end, bool writable, std::string name, int row = 1) {
    DataSpan span = Span(start, end, D::OpcUa, row);
    span.name = std::move(name);
    span.writable = writable;
    return span;
}

std::vector<ExchangedArea> Scanner_Areas(long long received, long long sent) {
    return {{.flow = AreaFlow::Received, .bytes = received, .peer_text = 4178},
            {.flow = AreaFlow::Sent, .bytes = sent, .peer_text = 4179}};
}

struct AreaCase {
    const char *what;
    std::vector<DataSpan> spans;
    std::vector<ExchangedArea> areas;
    std::vector<std::string> problems;
};

class AreaProblems : public testing::TestWithParam<AreaCase> {};

TEST_P(AreaProblems, AreFoundAsTheyShould) {
    EXPECT_EQ(Find_Map_Problems(GetParam().spans, GetParam().areas), GetParam().problems)
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaProblems,
    testing::Values(
        AreaCase{"variables up to the last byte of their areas",
                 {Variable(0, 3, false, "a"), Variable(492, 495, false, "b"),
                  Variable(96, 99, true, "c")},
                 Scanner_Areas(496, 100),
                 {}},
        AreaCase{"a read-only variable beyond what the scanner sends",
                 {Variable(1500, 1507, false, "Tag_13", 13)},
                 Scanner_Areas(496, 496),
                 {"Bytes 1500 to 1507 of Tag_13 lie outside the 496 bytes the EtherNet/IP "
                  "scanner sends"}},
        AreaCase{"only the bytes past the end are named",
                 {Variable(494, 497, false, "edge")},
                 Scanner_Areas(496, 496),
                 {"Bytes 496 to 497 of edge lie outside the 496 bytes the EtherNet/IP scanner "
                  "sends"}},
        AreaCase{"a writable variable is checked against what the scanner receives",
                 {Variable(200, 201, true, "set"), Variable(300, 301, false, "get", 2)},
                 Scanner_Areas(496, 100),
                 {"Bytes 200 to 201 of set lie outside the 100 bytes the EtherNet/IP scanner "
                  "receives"}},
        AreaCase{"an area of no bytes holds nothing; a variable without a name gets its row",
                 {Variable(0, 0, false, "", 7)},
                 Scanner_Areas(0, 496),
                 {"Bytes 0 to 0 of the variable of row 7 lie outside the 0 bytes the "
                  "EtherNet/IP scanner sends"}},
        AreaCase{"the areas are the field side: no rule is asked for",
                 {Variable(0, 9, false, "x")},
                 Scanner_Areas(10, 10),
                 {}}));

class DataMapFolder : public testing::Test {
protected:
    // Rows of one table of an editor by attribute, saved through the editor's own core.
    void Save_Rules(std::string_view window, int table,
                    const std::vector<std::map<std::string, std::string>> &rows) {
        std::unique_ptr<RuleTables> tables = Editor_Named(window)->tables();
        ProjectContext context(m_dir);
        ASSERT_TRUE(tables->Load(context).ok());
        const auto &columns = tables->table_schema(table).columns;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (auto cell = rows[r].find(std::string(columns[c].attribute));
                    cell != rows[r].end())
                    tables->Set_Cell(table, static_cast<int>(r) + 1, static_cast<int>(c),
                                     cell->second);
        ASSERT_TRUE(tables->Save(context.Path(tables->schema().file)).ok());
    }
    void Write(std::string_view file, const std::string &text) {
        ASSERT_TRUE(Write_File_Atomic(m_dir / file, text).ok());
    }
    void Write_OPC_UA(const std::string &rows) {
        ASSERT_TRUE(Write_File_Atomic(m_dir / "OPC_UA_Server.xml",
                                      "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
                                          "</OPC_UA_Server_Variables></OPC_UA_Server>")
                        .ok());
    }
    std::vector<std::string> Lines(const DataMap &map) {
        std::vector<std::string> lines;
        for (const DataSpan &span : map.spans)
            lines.push_back(Span_Line(span));
        return lines;
    }

    const test::TempDir m_temp{"gx_data_map"};
    const fs::path m_dir = m_temp.path();
};

// The map shows what the device will serve, as the image and the NodeSet export do: only the
// Enable that the device reads as ticked counts, whatever the editor shows ticked.
TEST_F(DataMapFolder, TheImageTheMapAndTheNodeSetServeTheSameVariables) {
    Texts().Fill_Default_Texts();
    Write_OPC_UA(R"(<row Enable="Y" Type="Byte" Position="0" Length="1" Name="served"/>)"
                 R"(<row Enable="y" Type="Byte" Position="1" Length="1" Name="lower"/>)"
                 R"(<row Type="Byte" Position="2" Length="1" Name="missing"/>)"
                 R"(<row Enable=" Y" Type="Byte" Position="3" Length="1" Name="blank"/>)");
    const Result<DeviceImage> image = Compile_Device_Image(m_dir);
    ASSERT_TRUE(image.ok()) << image.error();
    ASSERT_EQ(image->server.Variables.size(), 1u);
    EXPECT_EQ(image->server.Variables[0].Name, "served");

    EXPECT_EQ(Lines(Build_Data_Map(m_dir)),
              std::vector<std::string>{"0\t0\tDefinition of OPC UA Server Variables\t1\tserved"});

    const fs::path nodeset = m_dir / "model.xml";
    ASSERT_TRUE(Export_NodeSet(m_dir / "OPC_UA_Server.xml", nodeset).ok());
    const std::string exported = *Read_File_Bytes(nodeset);
    EXPECT_NE(exported.find("BrowseName=\"1:served\""), std::string::npos);
    for (const char *name : {"lower", "missing", "blank"})
        EXPECT_EQ(exported.find(name), std::string::npos) << name;

    // The editor ticks all four; its save writes what it shows, and then all four are served.
    OpcUaVariableTables tables;
    ASSERT_TRUE(tables.Load(ProjectContext(m_dir)).ok());
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(tables.Is_Ticked(0, row, OpcUaVariableTables::kEnable)) << row;
    ASSERT_TRUE(tables.Save(m_dir / "OPC_UA_Server.xml").ok());
    EXPECT_EQ(Compile_Device_Image(m_dir)->server.Variables.size(), 4u);
    EXPECT_EQ(Build_Data_Map(m_dir).spans.size(), 4u);
    EXPECT_EQ(NodeSet_Variables(tables).size(), 4u);
}

// Each compiled variable names the document row it came from, and the map takes its row from
// there: rows the device leaves out, a zero length, or rows of another element name before a
// served row do not shift the rows named after them.
TEST_F(DataMapFolder, EachVariableNamesTheRowItWasCompiledFrom) {
    Texts().Fill_Default_Texts();
    Write_OPC_UA(R"(<row Enable="N" Type="Byte" Position="0" Length="1" Name="off"/>)"
                 R"(<row Enable="Y" Type="Byte" Position="1" Length="1" Name="second"/>)"
                 R"(<other Enable="Y" Type="Byte" Position="2" Length="1" Name="no row"/>)"
                 R"(<row Enable="Y" Type="String" Position="3" Length="0" Name="empty"/>)"
                 R"(<row Enable="Y" Type="Int16" Position="4" Length="2" Name="fourth"/>)");
    const Result<DeviceImage> image = Compile_Device_Image(m_dir);
    ASSERT_TRUE(image.ok()) << image.error();
    std::vector<int> rows;
    for (const TOPC_UA_Var &variable : image->server.Variables)
        rows.push_back(variable.Source_Row);
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Lines(Build_Data_Map(m_dir)),
              (std::vector<std::string>{"1\t1\tDefinition of OPC UA Server Variables\t2\tsecond",
                                        "4\t5\tDefinition of OPC UA Server Variables\t4\tfourth"}));
}

// Each model's exchanged areas come from its own keys of the parameter document, with the
// parameter's default when the key or the document is missing or the size is not a number;
// a model whose field side is a rule table has none, and its variables are asked for rules.
struct ModelAreasCase {
    const char *model;
    const char *par_gen; // nullptr: no document
    std::vector<long long> sizes;
    std::size_t problems;
};

class DataMapModels : public DataMapFolder,
                      public testing::WithParamInterface<ModelAreasCase> {};

TEST_P(DataMapModels, SizeTheirAreasFromTheParameterDocument) {
    const ModelAreasCase &c = GetParam();
    Write_OPC_UA(R"(<row Enable="Y" Type="Int32" Position="400" Length="4" Name="far"/>)");
    if (c.par_gen != nullptr)
        Write("ParGen.xml", c.par_gen);
    const DataMap map = Build_Data_Map(m_dir, c.model);
    std::vector<long long> sizes;
    for (const ExchangedArea &area : map.areas)
        sizes.push_back(area.bytes);
    EXPECT_EQ(sizes, c.sizes) << c.model;
    EXPECT_EQ(map.problems.size(), c.problems) << c.model;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataMapModels,
    testing::Values(
        ModelAreasCase{"GX114", nullptr, {496, 496}, 0},
        ModelAreasCase{"GX114",
                       "<Par_Gen><EtherNetIP_NB_Input>100</EtherNetIP_NB_Input>"
                       "<EtherNetIP_NB_Output>abc</EtherNetIP_NB_Output></Par_Gen>",
                       {100, 496},
                       1},
        ModelAreasCase{"GX114", "<Par_Gen><EtherNetIP_NB_Input>-5</EtherNetIP_NB_Input></Par_Gen>",
                       {0, 496}, 1},
        // The GX114's keys mean nothing to the PROFINET model, and the reverse.
        ModelAreasCase{"GX121",
                       "<Par_Gen><EtherNetIP_NB_Input>10</EtherNetIP_NB_Input>"
                       "<PROFINET_NB_IN>300</PROFINET_NB_IN></Par_Gen>",
                       {300, 1438},
                       1},
        ModelAreasCase{"GX121", nullptr, {1438, 1438}, 0},
        ModelAreasCase{"GX111",
                       "<Par_Gen><DeviceNet_Slave_NB_IN>8</DeviceNet_Slave_NB_IN></Par_Gen>",
                       {8, 455},
                       1},
        ModelAreasCase{"GX108", nullptr, {}, 1},
        ModelAreasCase{"GX118", nullptr, {}, 1}));

// The map follows the image compiler's reading of the variables: Position and Length read
// leniently with its fall-backs, writable only for exactly "Read/Write".
TEST_F(DataMapFolder, VariablesAreReadAsTheImageCompilerReadsThem) {
    Write_OPC_UA(R"(<row Enable="Y" Type="Int16" Position=" 10" Length="2" Name="blank"/>)"
                 R"(<row Enable="Y" Type="Int16" Length="2" Name="no position"/>)"
                 R"(<row Enable="Y" Type="Int16" Position="x" Length="2" Name="bad position"/>)"
                 R"(<row Enable="Y" Type="Int16" Position="20" Name="no length"/>)"
                 R"(<row Enable="Y" Type="Int16" Position="30" Length="y" Name="bad length"/>)"
                 R"(<row Enable="Y" Type="Int16" Position="40" Length="2" ReadWrite="Read/Write")"
                 R"( Name="rw"/>)"
                 R"(<row Enable="Y" Type="Int16" Position="50" Length="2" ReadWrite="read/write")"
                 R"( Name="lower"/>)");
    const DataMap map = Build_Data_Map(m_dir);
    EXPECT_EQ(Lines(map), (std::vector<std::string>{
                              "10\t11\tDefinition of OPC UA Server Variables\t1\tblank",
                              "0\t1\tDefinition of OPC UA Server Variables\t2\tno position",
                              "0\t1\tDefinition of OPC UA Server Variables\t3\tbad position",
                              "30\t30\tDefinition of OPC UA Server Variables\t5\tbad length",
                              "40\t41\tDefinition of OPC UA Server Variables\t6\trw",
                              "50\t51\tDefinition of OPC UA Server Variables\t7\tlower",
                          }));
    std::vector<bool> writable;
    for (const DataSpan &span : map.spans)
        writable.push_back(span.writable);
    EXPECT_EQ(writable, (std::vector<bool>{false, false, false, false, true, false}));
    // The user's names in a tip: the editor's caption and its column captions.
    EXPECT_EQ(map.spans[4].caption, "Definition of OPC UA Server Variables");
    ASSERT_EQ(map.spans[4].cells.size(), 2u);
    EXPECT_EQ(map.spans[4].cells[0].column, "Position");
    EXPECT_EQ(map.spans[4].cells[1].text, "2");
}

TEST_F(DataMapFolder, EmptyFolderHasNoSpansAndNoProblems) {
    const DataMap map = Build_Data_Map(m_dir);
    EXPECT_TRUE(map.spans.empty());
    EXPECT_TRUE(map.problems.empty());
    EXPECT_TRUE(map.load_errors.empty());
}

TEST_F(DataMapFolder, EachTableKindGivesItsEnabledRulesAsSpans) {
    Write_OPC_UA(R"(<row Enable="Y" Type="UInt16" Position="0" Length="2" Name="speed"/>)"
                 R"(<row Enable="N" Type="UInt16" Position="500" Length="2" Name="off"/>)"
                 R"(<row Enable="Y" Type="Byte" Position="10" Length="1" Name="flags"/>)"
                 R"(<row Enable="Y" Type="" Position="900" Length="1" Name="after the end"/>)");
    // Holding registers are two bytes a point; coils are bits from the start bit.
    Save_Rules("TFModbus_TCP_Master_Set_Access", 0,
               {{{"IP_Address", "127.0.0.1"},
                 {"Port", "502"},
                 {"Slave_ID", "1"},
                 {"Type", "Holding Register"},
                 {"Address", "1"},
                 {"NPoint", "3"},
                 {"Position", "0"},
                 {"Mnemonic", "regs"}},
                {{"IP_Address", "127.0.0.1"},
                 {"Port", "502"},
                 {"Slave_ID", "1"},
                 {"Type", "Coil Status"},
                 {"Address", "1"},
                 {"NPoint", "10"},
                 {"Position", "6"},
                 {"Bit", "7"},
                 {"Mnemonic", "coils"}}});
    // Bit mode: 4 bits from bit 6 reach into the next byte.
    Save_Rules("TFKNXAccess", 0,
               {{{"Enable", "Y"},
                 {"Source_Address", "1.1.1"},
                 {"Position", "20"},
                 {"Bit_Mode", "6"},
                 {"Length", "4"},
                 {"Mnemonic", "lamp"}},
                {{"Enable", "N"},
                 {"Source_Address", "1.1.2"},
                 {"Position", "30"},
                 {"Bit_Mode", "No"},
                 {"Length", "4"},
                 {"Mnemonic", "disabled"}}});
    Save_Rules("TFEtherNetIP_Master_Access", 0,
               {{{"Enable", "Y"},
                 {"IP_Address", "127.0.0.1"},
                 {"Start_Input", "100"},
                 {"Num_Input", "8"},
                 {"Start_Output", "40"},
                 {"Num_Output", "4"},
                 {"Mnemonic", "drive"}}});

    // An INT object counts bits from its start bit; a string object counts bytes.
    Save_Rules("TFSNMP_Trap_Access", 1,
               {{{"Enable", "Y"},
                 {"Community_Name", "public"},
                 {"Type", "INT"},
                 {"Position", "50"},
                 {"Bit", "4"},
                 {"NumBits", "12"},
                 {"Mnemonic", "count"}},
                {{"Enable", "Y"},
                 {"Community_Name", "public"},
                 {"Type", "String"},
                 {"Position", "60"},
                 {"Bit", "0"},
                 {"NumBits", "12"},
                 {"Mnemonic", "text"}}});
    Save_Rules("TFMQTT_Set_Topic", 0,
               {{{"Topic", "plant/level"},
                 {"Position", "200"},
                 {"Dimension", "4"},
                 {"Mnemonic", "level"}}});

    const DataMap map = Build_Data_Map(m_dir);
    EXPECT_TRUE(map.load_errors.empty());
    EXPECT_EQ(Lines(map), (std::vector<std::string>{
                              "0\t1\tDefinition of OPC UA Server Variables\t1\tspeed",
                              "10\t10\tDefinition of OPC UA Server Variables\t3\tflags",
                              // the device serves every row of the document whose Enable is
                              // "Y", an empty Type too
                              "900\t900\tDefinition of OPC UA Server Variables\t4\tafter the end",
                              "0\t5\tSet Modbus TCP Master Access (Modbus Read)\t1\tregs",
                              "6\t8\tSet Modbus TCP Master Access (Modbus Read)\t2\tcoils",
                              "200\t203\tSet MQTT Topics (MQTT Publish)\t1\tlevel",
                              "20\t21\tKNX Set Access\t1\tlamp",
                              "50\t51\tSet SNMP Trap Access (SNMP Write)\t1\tcount",
                              "60\t71\tSet SNMP Trap Access (SNMP Write)\t2\ttext",
                              "100\t107\tSet EtherNet/IP Slaves Access\t1\tdrive",
                              "40\t43\tSet EtherNet/IP Slaves Access\t1\tdrive",
                          }));
    EXPECT_FALSE(map.problems.empty());
}

// Byte-by-byte tables: consecutive places make one span, a gap starts another, "None" places
// nothing, and the places beyond the frame's size are not used.
TEST_F(DataMapFolder, BytePlacesMakeOneSpanPerRun) {
    Save_Rules("TFReceiveCAN", 0,
               {{{"Enable", "Y"},
                 {"COBID", "100"},
                 {"CAN_Type", "2.0A (11 bits)"},
                 {"Dim", "5"},
                 {"Byte1", "10"},
                 {"Byte2", "11"},
                 {"Byte3", "None"},
                 {"Byte4", "12"},
                 {"Byte5", "30"},
                 {"Byte6", "99"},
                 {"Mnemonic", "frame"}}});
    Save_Rules("TFSet_SDO_Server_Access", 1,
               {{{"Index", "8192"},
                 {"SubIndex", "1"},
                 {"NByte", "2"},
                 {"Address_B1", "7"},
                 {"Address_B2", "8"},
                 {"Mnemonic", "obj"}}});
    const DataMap map = Build_Data_Map(m_dir);
    EXPECT_TRUE(map.load_errors.empty());
    EXPECT_EQ(Lines(map), (std::vector<std::string>{
                              "10\t12\tReceive CAN Frames Set Access\t1\tframe",
                              "30\t30\tReceive CAN Frames Set Access\t1\tframe",
                              "7\t8\tSet SDO Server Access (SDO in Write)\t1\tobj",
                          }));
}

// The rules of the J1939 and NMEA 2000 tables have no position: they are packed one after the
// other from byte 0, each taking the bytes its table's check counts for it.
struct PackedCase {
    const char *what;
    std::string_view window;
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> lines;
};

class PackedRules : public DataMapFolder, public testing::WithParamInterface<PackedCase> {};

TEST_P(PackedRules, FollowOneAnotherFromByteZero) {
    Save_Rules(GetParam().window, 0, GetParam().rows);
    const DataMap map = Build_Data_Map(m_dir);
    EXPECT_TRUE(map.load_errors.empty());
    EXPECT_EQ(Lines(map), GetParam().lines) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackedRules,
    testing::Values(
        PackedCase{"J1939 receive: a transport span, a whole frame, bytes named in a frame",
                   "TFReceiveJ1939",
                   {{{"DP", "0"},
                     {"PGN", "65262"},
                     {"SA", "0"},
                     {"TP", "Y"},
                     {"TP_Start", "100"},
                     {"TP_NByte", "20"},
                     {"Mnemonic", "long"}},
                    {{"DP", "0"}, {"PGN", "65263"}, {"SA", "0"}, {"Mnemonic", "frame"}},
                    // Named bytes count on top of the frame's own 8, as the check's total does.
                    {{"DP", "0"},
                     {"PGN", "65264"},
                     {"SA", "0"},
                     {"TP_Start", "2"},
                     {"TP_NByte", "6"},
                     {"Mnemonic", "part"}}},
                   {"0\t19\tReceive J1939 Frames\t1\tlong", "20\t27\tReceive J1939 Frames\t2\tframe",
                    "28\t41\tReceive J1939 Frames\t3\tpart"}},
        PackedCase{"J1939 receive: a size that is not a number ends the placing",
                   "TFReceiveJ1939",
                   {{{"DP", "0"}, {"PGN", "1"}, {"Mnemonic", "first"}},
                    {{"DP", "0"},
                     {"PGN", "2"},
                     {"TP", "Y"},
                     {"TP_Start", "0"},
                     {"TP_NByte", "many"},
                     {"Mnemonic", "bad"}},
                    {{"DP", "0"}, {"PGN", "3"}, {"Mnemonic", "unplaced"}}},
                   {"0\t7\tReceive J1939 Frames\t1\tfirst"}},
        PackedCase{"J1939 transmit: Num Byte each, an empty group takes no byte",
                   "TFTransmitJ1939",
                   {{{"Priority", "3"},
                     {"DP", "0"},
                     {"PGN", "1"},
                     {"SA", "1"},
                     {"TP_NByte", "4"},
                     {"Mnemonic", "a"}},
                    {{"Priority", "3"},
                     {"DP", "0"},
                     {"PGN", "2"},
                     {"SA", "1"},
                     {"TP_NByte", "0"},
                     {"Mnemonic", "empty"}},
                    {{"Priority", "3"},
                     {"DP", "0"},
                     {"PGN", "3"},
                     {"SA", "1"},
                     {"TP_NByte", "3"},
                     {"Mnemonic", "b"}}},
                   {"0\t3\tTransmit J1939 Frames\t1\ta", "4\t6\tTransmit J1939 Frames\t3\tb"}},
        PackedCase{"NMEA 2000 receive: a fast-packet rule captures its span",
                   "TFReceiveNMEA",
                   {{{"PGN", "127250"},
                     {"SA", "1"},
                     {"FP", "Y"},
                     {"TP_Start", "200"},
                     {"TP_NByte", "23"},
                     {"Mnemonic", "heading"}},
                    {{"PGN", "127251"},
                     {"SA", "1"},
                     {"TP_Start", "1"},
                     {"TP_NByte", "1"},
                     {"Mnemonic", "rate"}}},
                   {"0\t22\tReceive NMEA 2000 Frames\t1\theading", "23\t31\tReceive NMEA 2000 Frames\t2\trate"}},
        PackedCase{"NMEA 2000 transmit",
                   "TFTransmitNMEA",
                   {{{"Priority", "2"},
                     {"PGN", "127250"},
                     {"SA", "1"},
                     {"TP_NByte", "8"},
                     {"Mnemonic", "heading"}}},
                   {"0\t7\tTransmit NMEA 2000 Frames\t1\theading"}}));

// DMX channel n sends byte n - 1 of the output array: one span a configured channel, and none
// at all without the default-value document (the model may drive no DMX universe).
TEST_F(DataMapFolder, DmxChannelsAreTheFirstBytesOfTheOutputArray) {
    Write("ParGen.xml", "<ParGen><DMX_Num_Channels>3</DMX_Num_Channels></ParGen>");
    EXPECT_TRUE(Build_Data_Map(m_dir).spans.empty());
    Save_Rules("TFDMXDefVal", 0,
               {{{"Default_Value", "0"}, {"Mnemonic", "red"}},
                {{"Default_Value", "0"}, {"Mnemonic", "green"}},
                {{"Default_Value", "0"}, {"Mnemonic", "blue"}}});
    const DataMap map = Build_Data_Map(m_dir);
    EXPECT_EQ(Lines(map), (std::vector<std::string>{"0\t0\tDMX Default Value\t1\tred",
                                                    "1\t1\tDMX Default Value\t2\tgreen",
                                                    "2\t2\tDMX Default Value\t3\tblue"}));
    ASSERT_EQ(map.spans.size(), 3u);
    EXPECT_EQ(map.spans[0].array, D::Output);
}

// DeviceNet bytes are placed by the offset document: each slave's input bytes in the input
// array (table 1), its output bytes in the output array (table 2), a span for each run of
// consecutive positions, named after the slave.
TEST_F(DataMapFolder, DeviceNetOffsetsGiveOneSpanPerRunOfASlave) {
    Write("DNETM_Net.xml", R"(<DNET_Net><row ID="5" NB_IN="4" NB_OUT="2" Mnemonic="valve"/>)"
                           R"(<row ID="6" NB_IN="1" NB_OUT="0" Mnemonic="meter"/></DNET_Net>)");
    Write("DNETM_DefOff.xml",
          R"(<Define_Offset><Nodo_DNET><ByteIN><row Offset="10" Mnemonic=""/>)"
          R"(<row Offset="11" Mnemonic=""/><row Offset="None" Mnemonic=""/>)"
          R"(<row Offset="20" Mnemonic=""/></ByteIN><ByteOUT><row Offset="0" Mnemonic=""/>)"
          R"(<row Offset="1" Mnemonic=""/></ByteOUT></Nodo_DNET>)"
          R"(<Nodo_DNET><ByteIN><row Offset="11" Mnemonic=""/></ByteIN><ByteOUT/></Nodo_DNET>)"
          R"(</Define_Offset>)");
    const DataMap map = Build_Data_Map(m_dir);
    EXPECT_TRUE(map.load_errors.empty());
    EXPECT_EQ(Lines(map), (std::vector<std::string>{
                              "10\t11\tDefine Offset (Byte In)\t1\tvalve", "20\t20\tDefine Offset (Byte In)\t1\tvalve",
                              "11\t11\tDefine Offset (Byte In)\t2\tmeter", "0\t1\tDefine Offset (Byte Out)\t1\tvalve"}));
    EXPECT_EQ(map.problems.front(), "Bytes 11 to 11 are used by 2 rules: Define Offset (Byte In) "
                                    "row 1 \"valve\" and row 2 \"meter\"");
}

TEST_F(DataMapFolder, AnUnreadableDocumentIsNamedAndTheOthersStillMap) {
    Write("KNX_SetAccess.xml", "<KNX_SetAccess><row");
    Save_Rules("TFMQTT_Set_Topic", 0,
               {{{"Topic", "a"}, {"Position", "0"}, {"Dimension", "2"}, {"Mnemonic", "a"}}});
    const DataMap map = Build_Data_Map(m_dir);
    EXPECT_EQ(map.load_errors.size(), 1u);
    EXPECT_EQ(Lines(map), (std::vector<std::string>{"0\t1\tSet MQTT Topics (MQTT Publish)\t1\ta"}));
}

// Every span data of every table in the registry names columns its table has, and a position
// exactly where its rule reads one.
TEST(DataMapSchemas, EverySpanNamesColumnsOfItsTable) {
    int tables_with_spans = 0;
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.tables == nullptr)
            continue;
        const std::unique_ptr<RuleTables> tables = editor.tables();
        for (int t = 0; t < tables->Table_Count(); ++t) {
            const RuleTableSchema &schema = tables->table_schema(t);
            tables_with_spans += schema.spans.empty() ? 0 : 1;
            for (const TableSpan &span : schema.spans) {
                const std::string where =
                    std::string(editor.window) + " table " + std::to_string(t + 1);
                for (const std::string &attribute : span.Attributes())
                    EXPECT_GE(schema.Column_Of(attribute), 1) << where << ": " << attribute;
                const bool unplaced = span.rule == SpanSize::Packed_Bytes ||
                                      span.rule == SpanSize::Packed_Capture ||
                                      span.rule == SpanSize::Row_Byte;
                EXPECT_EQ(span.position.empty(), unplaced) << where;
                EXPECT_EQ(span.size.empty(), span.rule == SpanSize::Row_Byte) << where;
                EXPECT_NE(span.array, D::OpcUa) << where;
            }
        }
    }
    // Every rule table of the family places its rules but the DeviceNet network, whose bytes
    // the offset document places, and the OPC UA variables, which the map reads as the device
    // serves them.
    int rule_tables = 0;
    for (const EditorDescriptor &editor : Editors())
        if (editor.tables != nullptr && editor.window != "TFDNet" &&
            editor.window != "TFOPC_UA_Server_Access")
            rule_tables += editor.tables()->Table_Count();
    EXPECT_EQ(tables_with_spans, rule_tables);
}

// A broken document must not make the map grow without bound: a span of two thousand million
// bytes is drawn as at most three rectangles inside the data array and reported beyond it, and
// four thousand rows at one place give one range naming each of them once.
TEST(DataMapPicture, HugeAndPiledUpSpansStayBounded) {
    DataMap map;
    map.spans = {Span(16, 2147483646, D::OpcUa)};
    for (int row = 1; row <= 4000; ++row)
        map.spans.push_back(Span(100, 103, D::Input, row));
    map.problems = Find_Map_Problems(map.spans);
    EXPECT_EQ(map.problems.front(),
              "Bytes 2000 to 2147483646 lie beyond the 2000 bytes of the data array: T row 1");
    const std::vector<SpanOverlap> overlaps = Find_Overlaps(map.spans);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0].spans.size(), 4000u);
    EXPECT_EQ(map.problems.size(), 4u); // beyond, the one range, the bytes 100 to 103 leave

    const MapPicture picture = Lay_Out_Map(map, 32, 18);
    ASSERT_EQ(picture.bands.size(), 2u);
    EXPECT_EQ(picture.bands[0].bytes, kLargestDataArray);
    EXPECT_EQ(picture.shapes[0].rects.size(), 3u);
    const MapRect &last = picture.shapes[0].rects.back();
    EXPECT_DOUBLE_EQ(last.y + last.height,
                     picture.bands[0].cells.y + picture.bands[0].cells.height);
    EXPECT_EQ(picture.overlaps.size(), 1u);
}

// A span across the end of a row of cells is drawn as one shape of two rectangles; the shared
// bytes of an overlap are hatched; names that XML would misread are escaped.
TEST(DataMapPicture, SvgIsWellFormedWithOneShapePerSpan) {
    DataMap map;
    map.spans = {Span(0, 3, D::OpcUa), Span(6, 9, D::Input, 1), Span(9, 9, D::Input, 2)};
    map.spans[1].name = "a<b & \"c\"";
    const MapPicture picture = Lay_Out_Map(map, 8, 10);
    ASSERT_EQ(picture.shapes.size(), 3u);
    EXPECT_EQ(picture.shapes[1].rects.size(), 2u);
    EXPECT_EQ(picture.overlaps.size(), 1u);
    EXPECT_EQ(Span_At(picture, picture.shapes[1].rects[0].x + 1, picture.shapes[1].rects[0].y + 1),
              1);
    EXPECT_EQ(Span_At(picture, 0, 0), -1);

    const std::string svg = Map_Svg(map, picture);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(svg.c_str())) << svg;
    EXPECT_EQ(doc.select_nodes("/svg/path[@class='span']").size(), map.spans.size());
    EXPECT_EQ(doc.select_nodes("/svg/rect[@class='overlap']").size(), 1u);
    // Nothing covers anything across the two sides: the variable's row, the first rule's two
    // rows and the second rule's byte are outlined.
    EXPECT_EQ(doc.select_nodes("/svg/rect[@class='unfilled']").size(), 4u);
    EXPECT_EQ(doc.select_nodes("/svg/rect[@class='band']").size(), 2u);
    EXPECT_NE(svg.find("a&lt;b &amp; \"c\""), std::string::npos);
}

} // namespace
} // namespace gx
