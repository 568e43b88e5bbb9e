#include "run_tool.h"
#include "support/temp_dir.h"

#include "app/editor_registry.h"
#include "project/project_context.h"
#include "tables/table_csv.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Run_Tool;

constexpr auto Read = &test::File_Text;
constexpr auto Write = &test::Write_Text;

class TableCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(GX_TEST_DATA_DIR) / "check/pass/ModbusTCPM_SetAccess.xml",
                      dir / "ModbusTCPM_SetAccess.xml");
    }
    std::string Args(const std::string &verb, const std::string &document,
                     const std::string &file) {
        return "table " + verb + " '" + dir.path().string() + "' " + document + " '" +
               (dir / file).string() + "'";
    }
    const test::TempDir dir{"gx_table_cli"};
};

TEST_F(TableCliTest, ExportThenImportLeavesTheDocumentAsItWas) {
    // The first pass writes the document as the editor would (rules only, every attribute);
    // from then on a round trip changes nothing.
    std::string before;
    for (int pass = 0; pass < 2; ++pass) {
        for (const char *document :
             {"ModbusTCPM_SetAccess.xml", "ModbusTCPM_SetAccess.xml:Modbus_Write"}) {
            ASSERT_EQ(Run_Tool(Args("export", document, "t.csv")).exit_code, 0) << document;
            const auto imported = Run_Tool(Args("import", document, "t.csv"));
            EXPECT_EQ(imported.exit_code, 0) << imported.err;
        }
        if (pass == 0)
            before = Read(dir / "ModbusTCPM_SetAccess.xml");
    }
    EXPECT_EQ(Read(dir / "ModbusTCPM_SetAccess.xml"), before);
    EXPECT_NE(before.find("IP_Address=\"192.168.1.126\""), std::string::npos) << before;
}

// A file exported with the captions of any shipped language (as the windows export it in that
// language) imports with the tool, whose texts are English: it reads the captions of every
// language it ships. Each import leaves the document as the English round trip does.
TEST_F(TableCliTest, CaptionsOfEveryShippedLanguageImport) {
    ASSERT_EQ(Run_Tool(Args("export", "ModbusTCPM_SetAccess.xml", "t.csv")).exit_code, 0);
    ASSERT_EQ(Run_Tool(Args("import", "ModbusTCPM_SetAccess.xml", "t.csv")).exit_code, 0);
    const std::string before = Read(dir / "ModbusTCPM_SetAccess.xml");
    const fs::path shipped =
        fs::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" / "LANGUAGE";
    int languages = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(shipped)) {
        if (entry.path().extension() != ".lng")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++languages;
        Texts().Fill_Default_Texts();
        ASSERT_GT(Texts().Load_Lng_File(entry.path()), 0);
        std::unique_ptr<RuleTables> tables =
            Editor_Named("TFModbus_TCP_Master_Set_Access")->tables();
        ASSERT_TRUE(tables->Load(ProjectContext(dir.path())).ok());
        for (int t = 0; t < tables->Table_Count(); ++t) {
            const std::string csv = Export_Table_Csv(*tables, t);
            ASSERT_EQ(csv.find("IP_Address"), std::string::npos) << "not captions only";
            Write(dir / "t.csv", csv);
            const std::string document =
                t == 0 ? "ModbusTCPM_SetAccess.xml" : "ModbusTCPM_SetAccess.xml:Modbus_Write";
            const auto imported = Run_Tool(Args("import", document, "t.csv"));
            EXPECT_EQ(imported.exit_code, 0) << imported.err << csv.substr(0, csv.find('\n'));
        }
        EXPECT_EQ(Read(dir / "ModbusTCPM_SetAccess.xml"), before);
    }
    Texts().Fill_Default_Texts();
    EXPECT_GE(languages, 3);
}

// An export whose file name is a named pipe, or a link to a device node, is refused with the
// reason: the pipe and the node stay what they were (a rename would have put a regular file in
// their place and exited 0).
TEST_F(TableCliTest, AnExportOverAPipeOrADeviceNodeIsRefused) {
    ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0644), 0);
    // As root the node is one of the test's own (the numbers of /dev/null), so that a fault
    // could not replace the machine's.
    const fs::path node = ::geteuid() == 0 ? dir / "null" : fs::path("/dev/null");
    if (::geteuid() == 0)
        ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    fs::create_symlink(node, dir / "node.csv");
    struct Case {
        const char *file;
        std::string reason;
        fs::file_type stays;
    };
    const Case cases[] = {
        {"pipe.csv", "it is a named pipe", fs::file_type::fifo},
        {"node.csv", "it leads to " + node.string() + ", a character device",
         fs::file_type::character},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const auto result = Run_Tool(Args("export", "ModbusTCPM_SetAccess.xml", c.file));
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Cannot write " + (dir / c.file).string() + ": " + c.reason +
                                  ", not a regular file, and is left as it is\n");
        EXPECT_EQ(fs::status(dir / c.file).type(), c.stays);
    }
}

TEST_F(TableCliTest, ABadLineChangesNothingAndIsNamed) {
    const std::string before = Read(dir / "ModbusTCPM_SetAccess.xml");
    Write(dir / "bad.csv", "IP_Address;Port;Slave_ID;Type;Address;NPoint;PollTime;MaxError;"
                           "Position;Bit;Mnemonic\r\n"
                           "10.0.0.1;502;1;Holding Register;0;1;1000;0;0;;ok\r\n"
                           "10.0.0.2;502;999;Holding Register;0;1;1000;0;0;;bad\r\n");
    const auto result = Run_Tool(Args("import", "ModbusTCPM_SetAccess.xml", "bad.csv"));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("Line 3: "), std::string::npos) << result.err;
    EXPECT_EQ(Read(dir / "ModbusTCPM_SetAccess.xml"), before);
}

// The export: a byte-order mark and one line of captions, or with --attribute-names the
// attribute line after them; the import reads either back to the same document.
TEST_F(TableCliTest, OneCaptionLineByDefaultAndTheAttributeLineOnRequest) {
    const std::string document = "ModbusTCPM_SetAccess.xml";
    ASSERT_EQ(Run_Tool(Args("import", document, "none.csv")).exit_code, 1); // no such file
    ASSERT_EQ(Run_Tool(Args("export", document, "warm.csv")).exit_code, 0);
    ASSERT_EQ(Run_Tool(Args("import", document, "warm.csv")).exit_code, 0);
    const std::string before = Read(dir / document);
    ASSERT_EQ(Run_Tool(Args("export", document, "captions.csv")).exit_code, 0);
    ASSERT_EQ(Run_Tool(Args("export", document, "names.csv") + " --attribute-names").exit_code,
              0);
    const std::string captions = Read(dir / "captions.csv");
    const std::string names = Read(dir / "names.csv");
    ASSERT_TRUE(captions.starts_with("\xEF\xBB\xBF" "Enable,Slave IP Address,")) << captions;
    const std::size_t first_line = captions.find("\r\n") + 2;
    EXPECT_TRUE(captions.substr(first_line).starts_with("Y,192.168.1.125,")) << captions;
    EXPECT_EQ(names.substr(0, first_line), captions.substr(0, first_line));
    EXPECT_TRUE(names.substr(first_line).starts_with("Enable,IP_Address,Port,")) << names;
    EXPECT_EQ(names.substr(names.find("\r\n", first_line) + 2), captions.substr(first_line));
    for (const char *file : {"captions.csv", "names.csv"}) {
        const auto imported = Run_Tool(Args("import", document, file));
        EXPECT_EQ(imported.exit_code, 0) << file << ": " << imported.err;
        EXPECT_EQ(Read(dir / document), before) << file;
    }
    const auto wrong = Run_Tool(Args("export", document, "x.csv") + " --names");
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_NE(wrong.err.find("[--attribute-names]"), std::string::npos) << wrong.err;
}

// Each refused line names its line and the table row it would have become: here the rows
// lag the lines by the header and by the lines refused before.
TEST_F(TableCliTest, RefusedLinesNameTheirLineAndRow) {
    const std::string before = Read(dir / "ModbusTCPM_SetAccess.xml");
    const std::string good = ";502;1;Holding Register;0;1;1000;0;0;;";
    Write(dir / "bad.csv", "IP_Address;Port;Slave_ID;Type;Address;NPoint;PollTime;MaxError;"
                           "Position;Bit;Mnemonic\r\n"
                           "10.0.0.1" + good + "ok\r\n"
                           "10.0.0.2;502;999;Holding Register;0;1;1000;0;0;;bad\r\n" +
                           good + "no key\r\n"
                           "10.0.0.3" + good + "ok\r\n"
                           "10.0.0.4;70000;1;Holding Register;0;1;1000;0;0;;bad\r\n");
    const auto result = Run_Tool(Args("import", "ModbusTCPM_SetAccess.xml", "bad.csv"));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "Line 3: Error row 2!! [Modbus Read] Slave ID must be between 1 and 247\n"
              "Line 4, table row 2: the key column is empty, so the row would end the table\n"
              "Line 6: Error row 3!! [Modbus Read] Port must be between 0 and 65535\n");
    EXPECT_EQ(Read(dir / "ModbusTCPM_SetAccess.xml"), before);
}

// A J1939 rule whose PGN is a blank is a rule: the export writes it, and the import does not
// call its key empty; the check refuses the PGN and names the line and the row.
TEST(TableImportCheck, ABlankPgnIsNamedByTheCheckNotCalledAnEmptyKey) {
    const test::TempDir dir("gx_table_import_pgn");
    Write(dir / "J1939_Rec_Frames.xml",
          "<Receive_J1939><row DP=\"0\" PGN=\"61444\" SA=\"0\" TP=\"N\" TP_Start=\"1\" "
          "TP_NByte=\"4\" Delete=\"N\" OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"\"/>"
          "<row DP=\"0\" PGN=\" \" SA=\"0\" TP=\"N\" TP_Start=\"1\" TP_NByte=\"4\" "
          "Delete=\"N\" OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"\"/></Receive_J1939>");
    const std::string folder = "'" + dir.path().string() + "' J1939_Rec_Frames.xml '";
    ASSERT_EQ(Run_Tool("table export " + folder + (dir / "j.csv").string() + "'").exit_code, 0);
    EXPECT_NE(Read(dir / "j.csv").find("\r\n0,\" \",0,"), std::string::npos) << Read(dir / "j.csv");
    const auto r = Run_Tool("table import " + folder + (dir / "j.csv").string() + "'");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Line 3: Error in row 2!! PGN must be between 0x0000 and 0xFFFF\n");
}

TEST_F(TableCliTest, TheOpcUaVariablesRoundTripToo) {
    fs::copy_file(fs::path(GX_TEST_DATA_DIR) / "check/pass/OPC_UA_Server.xml",
                  dir / "OPC_UA_Server.xml");
    std::string before;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(Run_Tool(Args("export", "OPC_UA_Server.xml", "v.csv")).exit_code, 0);
        const auto imported = Run_Tool(Args("import", "OPC_UA_Server.xml", "v.csv"));
        EXPECT_EQ(imported.exit_code, 0) << imported.err;
        if (pass == 0)
            before = Read(dir / "OPC_UA_Server.xml");
    }
    EXPECT_EQ(Read(dir / "OPC_UA_Server.xml"), before);
    // A bad line changes nothing and is named.
    Write(dir / "bad.csv", "Enable,Type,Position,Length,Name,ReadWrite,Mnemonic\n"
                           "Y,Int32,1999,4,x,Read/Write,\n");
    const auto bad = Run_Tool(Args("import", "OPC_UA_Server.xml", "bad.csv"));
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("Line 2: "), std::string::npos) << bad.err;
    EXPECT_EQ(Read(dir / "OPC_UA_Server.xml"), before);
}

// Lines that each pass alone but clash in the table (two variables of one name) are judged
// by the table's own check, as the editor's OK judges them: nothing is written.
TEST_F(TableCliTest, LinesThatClashInTheTableAreRefusedByItsCheck) {
    Write(dir / "clash.csv", "Enable,Type,Position,Length,Name,ReadWrite,Mnemonic\n"
                             "Y,Int32,0,4,x,Read/Write,\n"
                             "Y,Int32,4,4,x,Read/Write,\n");
    const auto clash = Run_Tool(Args("import", "OPC_UA_Server.xml", "clash.csv"));
    EXPECT_EQ(clash.exit_code, 1);
    EXPECT_EQ(clash.err, "Error row 2!! The Name is already used by row 1\n");
    EXPECT_FALSE(fs::exists(dir / "OPC_UA_Server.xml"));
}

TEST_F(TableCliTest, UsageErrors) {
    EXPECT_EQ(Run_Tool("table export").exit_code, 2);
    EXPECT_EQ(Run_Tool(Args("export", "Nothing.xml", "t.csv")).exit_code, 2);
    EXPECT_EQ(Run_Tool(Args("export", "ModbusTCPM_SetAccess.xml:Nope", "t.csv")).exit_code, 2);
    EXPECT_EQ(Run_Tool(Args("import", "ModbusTCPM_SetAccess.xml", "missing.csv")).exit_code, 1);
}

// `table list`: what the table commands take, one a line, for the whole folder or one
// document; the errors as the other commands report them.
struct TableListCase {
    const char *name;
    std::string args;
    int exit_code;
    std::string out; // the whole output, or (whole folder) its beginning
    std::string err; // a part of the error output; empty: none
};

class TableListCliTest : public ::testing::TestWithParam<TableListCase> {};

const std::string kPass = std::string(GX_TEST_DATA_DIR) + "/check/pass";

INSTANTIATE_TEST_SUITE_P(
    Cases, TableListCliTest,
    ::testing::Values(
        TableListCase{"WholeFolder", kPass, 0,
                      "OPC_UA_Server.xml\nModbusM_SetAccess.xml:Modbus_Read\n"
                      "ModbusM_SetAccess.xml:Modbus_Write\n",
                      ""},
        TableListCase{"DocumentOfSeveralTables", kPass + " ModbusTCPM_SetAccess.xml", 0,
                      "ModbusTCPM_SetAccess.xml:Modbus_Read\n"
                      "ModbusTCPM_SetAccess.xml:Modbus_Write\n",
                      ""},
        TableListCase{"DocumentOfOneTable", kPass + " EtherNetIP_Master_Rules.xml", 0,
                      "EtherNetIP_Master_Rules.xml\n", ""},
        TableListCase{"TheVariables", kPass + " OPC_UA_Server.xml", 0, "OPC_UA_Server.xml\n", ""},
        // A folder without the document still lists the editor's tables.
        TableListCase{"DocumentTheFolderLacks",
                      std::string(GX_TEST_DATA_DIR) + "/check/can-pass SNMP_Trap.xml", 0,
                      "SNMP_Trap.xml:SNMP_Trap_Read\nSNMP_Trap.xml:SNMP_Trap_Write\n", ""},
        TableListCase{"UnknownDocument", kPass + " Nothing.xml", 2, "",
                      "gx114 table list: no table editor edits Nothing.xml; the documents with "
                      "tables are:\n  OPC_UA_Server.xml\n  ModbusM_SetAccess.xml\n"},
        TableListCase{"DocumentWithoutTables", kPass + " ParGen.xml", 2, "",
                      "  ModbusTCPM_SetAccess.xml\n"},
        TableListCase{"TableForDocument", kPass + " ModbusTCPM_SetAccess.xml:Modbus_Read", 2, "",
                      "no table editor edits ModbusTCPM_SetAccess.xml:Modbus_Read"},
        TableListCase{"MissingFolder", "/nonexistent/conf", 1, "",
                      "gx114 table list: /nonexistent/conf cannot be read: No such file or "
                      "directory\n"},
        TableListCase{"FileForFolder", kPass + "/ParGen.xml", 1, "",
                      "ParGen.xml cannot be read: Not a directory\n"},
        TableListCase{"NoFolder", "", 2, "", "usage: gx114 table list DIR [DOCUMENT]\n"},
        TableListCase{"TooManyArguments", kPass + " ParGen.xml extra", 2, "",
                      "usage: gx114 table list DIR [DOCUMENT]\n"}),
    [](const ::testing::TestParamInfo<TableListCase> &info) { return info.param.name; });

TEST_P(TableListCliTest, ListsOrRefuses) {
    const TableListCase &c = GetParam();
    const auto r = Run_Tool("table list " + c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    if (c.args == kPass)
        EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
    else
        EXPECT_EQ(r.out, c.out);
    if (c.err.empty())
        EXPECT_EQ(r.err, "");
    else
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
}

// Every line the list gives is an argument `table export` takes, and no two lines are the same
// (two tables of a document never share a name).
TEST_F(TableCliTest, EveryListedTableExports) {
    const auto list = Run_Tool("table list '" + dir.path().string() + "'");
    ASSERT_EQ(list.exit_code, 0) << list.err;
    std::set<std::string> names;
    int tables = 0;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line); ++tables) {
        SCOPED_TRACE(line);
        names.insert(line);
        fs::remove(dir / "t.csv");
        const auto exported = Run_Tool(Args("export", line, "t.csv"));
        EXPECT_EQ(exported.exit_code, 0) << exported.err;
        EXPECT_TRUE(fs::exists(dir / "t.csv"));
    }
    EXPECT_GT(tables, 20);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(tables));
}

// An import checks the table as the editor's OK does, not each line alone: two SDO rows of
// one Index and SubIndex are refused and the document is left as it was.
TEST(TableImportCheck, RowsThatClashWithEachOtherAreRefused) {
    const test::TempDir dir("gx_table_import_check");
    fs::copy_file(fs::path(GX_TEST_DATA_DIR) / "check/canopen-pass/SDO_Server_CANopen.xml",
                  dir / "SDO_Server_CANopen.xml");
    const std::string before = Read(dir / "SDO_Server_CANopen.xml");
    Write(dir / "sdo.csv", "Index,SubIndex,NByte,Address_B1,Address_B2,Mnemonic\r\n"
                           "0x2000,2,1,5,,a\r\n"
                           "8192,2,1,6,,b\r\n");
    const auto r =
        Run_Tool("table import '" + dir.path().string() + "' SDO_Server_CANopen.xml:SDO_Read '" +
                 (dir / "sdo.csv").string() + "'");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Same Index and SubIndex"), std::string::npos) << r.err;
    EXPECT_EQ(Read(dir / "SDO_Server_CANopen.xml"), before);
}

// Rows a document holds beyond its table stay beyond it after an import of fewer rules.
TEST(TableImportCheck, RowsBeyondTheTableStayBeyondIt) {
    const test::TempDir dir("gx_table_import_surplus");
    std::string rows;
    for (int i = 1; i <= 12; ++i)
        rows += "<row IP_Address=\"10.0.0." + std::to_string(i) + "\"/>";
    Write(dir / "EtherNetIP_Master_Rules.xml",
          "<EtherNetIP_Master_Rules>" + rows + "</EtherNetIP_Master_Rules>");
    const std::string folder = "'" + dir.path().string() + "' EtherNetIP_Master_Rules.xml '";
    ASSERT_EQ(Run_Tool("table export " + folder + (dir / "all.csv").string() + "'").exit_code, 0);
    // The caption line and the first three rules.
    const std::string csv = Read(dir / "all.csv");
    std::size_t end = 0;
    for (int line = 0; line < 4; ++line)
        end = csv.find('\n', end) + 1;
    Write(dir / "two.csv", csv.substr(0, end));
    const auto r = Run_Tool("table import " + folder + (dir / "two.csv").string() + "'");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(Run_Tool("table export " + folder + (dir / "after.csv").string() + "'").exit_code, 0);
    EXPECT_EQ(Read(dir / "after.csv"), csv.substr(0, end));
    EXPECT_NE(Read(dir / "EtherNetIP_Master_Rules.xml").find("10.0.0.12"), std::string::npos);
}

} // namespace
} // namespace gx

namespace gx {
namespace {

// An access the R/W list does not have is imported as it stands (what the document holds, the
// editor shows), and the check then says what the device takes it as; the import does not
// pass it silently to a device that reads it as Read Only.
TEST_F(TableCliTest, AnAccessTheListDoesNotHaveIsWarnedAboutByTheCheck) {
    Write(dir / "v.csv", "Enable,Type,Position,Length,Name,ReadWrite,Mnemonic\n"
                         "Y,Int16,0,2,a,Write,\n"
                         "Y,Int16,2,2,b,Read/Write,\n"
                         "Y,Int16,4,2,c, Read/Write,\n"
                         "N,Int16,6,2,d,Write,\n");
    const auto imported = Run_Tool(Args("import", "OPC_UA_Server.xml", "v.csv"));
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    const auto check = Run_Tool("check '" + dir.path().string() + "'");
    EXPECT_EQ(check.exit_code, 0);
    // Row 4 is not served: the device reads nothing of it.
    EXPECT_NE(check.out.find("OPC_UA_Server.xml: warning: Row 1, R/W \"Write\" is not one of "
                             "Read Only, Read/Write; the device takes it as Read Only\n"),
              std::string::npos)
        << check.out;
    // An item with blanks around it is taken as that item by the import, as a paste takes it.
    EXPECT_NE(Read(dir / "OPC_UA_Server.xml").find("Name=\"c\" ReadWrite=\"Read/Write\""),
              std::string::npos);
    EXPECT_EQ(check.out.find("Row 2, R/W"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("Row 3, R/W"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("Row 4, R/W"), std::string::npos) << check.out;
}

// A line with more cells than its file names columns would lose the extra ones: it is refused
// and named, and nothing is written. Empty cells beyond them (trailing separators) lose nothing.
TEST_F(TableCliTest, CellsBeyondTheColumnsAreRefusedNotDropped) {
    Write(dir / "wide.csv", "Enable,Type,Position,Length,Name,ReadWrite\n"
                            "Y,Int16,0,2,a,Read/Write,,\n"
                            "Y,Int16,2,2,b,Read/Write,lost note\n");
    const auto wide = Run_Tool(Args("import", "OPC_UA_Server.xml", "wide.csv"));
    EXPECT_EQ(wide.exit_code, 1);
    EXPECT_EQ(wide.err.find("Line 2"), std::string::npos) << wide.err;
    EXPECT_NE(wide.err.find("Line 3, table row 2: the line has cells beyond the 6 columns the "
                            "file names (\"lost note\")"),
              std::string::npos)
        << wide.err;
    EXPECT_FALSE(fs::exists(dir / "OPC_UA_Server.xml"));
    Write(dir / "trailing.csv", "Enable,Type,Position,Length,Name,ReadWrite\n"
                                "Y,Int16,0,2,a,Read/Write,,\n");
    const auto trailing = Run_Tool(Args("import", "OPC_UA_Server.xml", "trailing.csv"));
    EXPECT_EQ(trailing.exit_code, 0) << trailing.err;
}

} // namespace
} // namespace gx
