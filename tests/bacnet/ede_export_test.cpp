/*
 * Tests the export of the BACnet server tables to an EDE object list. Each fixture test writes a
 * parameter document and a server document into a temporary folder. It then either builds the
 * object records through Objects() or writes the whole file through Export_EDE_File. The fixture's
 * single EdeExportState is passed to every build, so whatever it keeps survives from one call to
 * the next within a test. The last tests feed the exported text back through Read_EDE_Text, so
 * exporter and reader must agree field by field.
 */
#include "bacnet/ede_export.h"

#include "bacnet/ede_reader.h"
#include "bacnet_test_support.h"
#include "common/file_io.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "project/project_context.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

// Wraps the read rows and the write rows in the two sections of a server document; the tests
// expect read rows exported as not settable and write rows as settable.
std::string Slave_Document(const std::string &read_rows, const std::string &write_rows) {
    return "<BACnet_to_Modbus><BACnet_in_Read>" + read_rows + "</BACnet_in_Read><BACnet_in_Write>" +
           write_rows + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// Builds one server-table row in the form the exporter reads. Only Data_Type, Mnemonic and
// Eng_Unit vary in these tests; the other attributes are fixed.
std::string Slave_Row(const std::string &type, const std::string &mnemonic,
                      const std::string &unit = "62") {
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"" + unit +
           "\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}

std::string Par_Gen(const std::string &values) {
    return "<ParGen>" + values + "</ParGen>";
}

class EdeExportTest : public ::testing::Test {
protected:
    // Writes atomically into the temporary folder, replacing what an earlier step of the same test
    // left under that name.
    void Write(const char *name, const std::string &text) {
        ASSERT_TRUE(Write_File_Atomic(folder.path() / name, text).ok());
    }
    // Builds the records from whatever the folder holds at this moment. A failed build is recorded
    // as a test failure and yields an empty list, so the size checks that follow fail instead of
    // reading an unset result.
    std::vector<TBACnet_EDE_Obj> Objects() {
        const ProjectContext context(folder.path());
        auto objects = Build_EDE_Objects(context, state);
        EXPECT_TRUE(objects.ok());
        return objects ? *objects : std::vector<TBACnet_EDE_Obj>{};
    }

    test::TempDir folder{"gx_bacnet_ede"};
    // Shared by every build within one test, so a device instance found by an earlier build can
    // carry over to a later one, as the device-instance test relies on.
    EdeExportState state;
};

// Instances are counted separately per object type and continue from the read section into the
// write section. The two Analog Inputs take 0 and 1. The read Analog Value A takes 0 and the write
// Analog Value B takes 1. The write row " multi state value " matches Multi State Value after
// trimming and ignoring case, so it gets type 19 and instance 1, after Mode's 0.
TEST_F(EdeExportTest, InstancesAreNumberedPerObjectTypeAcrossBothTables) {
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE>1234</BACnet_DEV_IDE>"));
    Write("BACnet_Slave.xml",
          Slave_Document(Slave_Row("Analog Input", "Temp") + Slave_Row("Analog Input", "Hum") +
                             Slave_Row("Multi State Value", "Mode") +
                             Slave_Row("Analog Value", "A"),
                         Slave_Row("Analog Value", "B") + Slave_Row(" multi state value ", "M2")));
    const std::vector<TBACnet_EDE_Obj> objects = Objects();
    ASSERT_EQ(objects.size(), 6u);
    const std::vector<std::vector<std::string>> expected = {
        {"1234_Temp_0", "0", "0"}, {"1234_Hum_1", "0", "1"}, {"1234_Mode_0", "19", "0"},
        {"1234_A_0", "2", "0"},    {"1234_B_1", "2", "1"},   {"1234_M2_1", "19", "1"}};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i].Keyname, expected[i][0]);
        EXPECT_EQ(objects[i].ObjectType, expected[i][1]);
        EXPECT_EQ(objects[i].ObjectInstance, expected[i][2]);
        EXPECT_EQ(objects[i].DevObjInstance, "1234");
        // Only the last two objects, which come from the write section, are settable.
        EXPECT_EQ(objects[i].Settable, i >= 4);
    }
}

TEST_F(EdeExportTest, NamesKeepSixteenOrThirtyTwoCharactersAndTheKeyKeepsAll) {
    const std::string mnemonic = "Temperature_Room_4711_North_Wing_B"; // 34 characters
    Write("BACnet_Slave.xml", Slave_Document(Slave_Row("Analog Input", mnemonic), ""));
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE>7</BACnet_DEV_IDE>"));
    std::vector<TBACnet_EDE_Obj> objects = Objects();
    ASSERT_EQ(objects.size(), 1u);
    // The default limit keeps 16 characters for both the object name and the description, while
    // Keyname carries the whole 34-character mnemonic between device instance and object instance.
    EXPECT_EQ(objects[0].ObjectName, "Temperature_Room");
    EXPECT_EQ(objects[0].Description, "Temperature_Room");
    EXPECT_EQ(objects[0].Keyname, "7_" + mnemonic + "_0");

    // A Desc_Chars_Limit of 1 raises the cut to 32 characters, which keeps exactly
    // "Temperature_Room_4711_North_Wing".
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE>7</BACnet_DEV_IDE>"
                                "<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"));
    objects = Objects();
    EXPECT_EQ(objects[0].ObjectName, "Temperature_Room_4711_North_Wing");
    // Characters, not bytes: a name of umlauts is cut after 16 of them.
    Write("ParGen.xml", Par_Gen(""));
    // With the limit gone from the parameters again, the cut is back at 16 characters.
    Write("BACnet_Slave.xml", Slave_Document(Slave_Row("Analog Input", "ÄÖÜäöüÄÖÜäöüÄÖÜäöü"), ""));
    // Eighteen umlauts go in and sixteen come out. A cut after 16 bytes would keep only eight of
    // them, since each takes two bytes in UTF-8.
    EXPECT_EQ(Objects()[0].ObjectName, "ÄÖÜäöüÄÖÜäöüÄÖÜä");
}

// With BACnet_Type 1, the device instance comes from BACnet_Ser_DEV_IDE (99), not BACnet_DEV_IDE
// (5). The rewritten parameters then name no instance at all, so the 99 kept in the fixture's
// state from the previous build is used again, both in the field and as the key prefix.
TEST_F(EdeExportTest, DeviceInstanceFollowsTheBACnetTypeAndIsKeptWhenMissing) {
    Write("ParGen.xml", Par_Gen("<BACnet_Type>1</BACnet_Type><BACnet_DEV_IDE>5</BACnet_DEV_IDE>"
                                "<BACnet_Ser_DEV_IDE>99</BACnet_Ser_DEV_IDE>"));
    Write("BACnet_Slave.xml", Slave_Document(Slave_Row("Analog Input", "T"), ""));
    EXPECT_EQ(Objects()[0].DevObjInstance, "99");
    Write("ParGen.xml", Par_Gen("<BACnet_Type>0</BACnet_Type>"));
    EXPECT_EQ(Objects()[0].DevObjInstance, "99");
    EXPECT_EQ(Objects()[0].Keyname, "99_T_0");
}

// An empty mnemonic is replaced by T followed by the row's object-type code, as the expected keys
// show: the empty Analog Input becomes T0 and the empty write Analog Value T2. The two Temp rows
// of different types stay apart through their instance numbers, Temp_1 and Temp_0.
TEST_F(EdeExportTest, EmptyOrRepeatedMnemonicsStillGiveUniqueKeys) {
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE>1</BACnet_DEV_IDE>"));
    Write("BACnet_Slave.xml",
          Slave_Document(Slave_Row("Analog Input", "") + Slave_Row("Binary Input", "") +
                             Slave_Row("Analog Input", "Temp") + Slave_Row("Analog Value", "Temp"),
                         Slave_Row("Analog Value", "")));
    const std::vector<TBACnet_EDE_Obj> objects = Objects();
    std::vector<std::string> keys;
    for (const TBACnet_EDE_Obj &object : objects)
        keys.push_back(object.Keyname);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"1_T0_0", "1_T3_0", "1_Temp_1", "1_Temp_0", "1_T2_1"}));
    // Here both Temp rows get instance 0, so the second key would repeat the first. The later one
    // is given the suffix _T2, taken from its type code.
    Write(
        "BACnet_Slave.xml",
        Slave_Document(Slave_Row("Analog Input", "Temp") + Slave_Row("Analog Value", "Temp"), ""));
    const std::vector<TBACnet_EDE_Obj> twins = Objects();
    EXPECT_EQ(twins[0].Keyname, "1_Temp_0");
    EXPECT_EQ(twins[1].Keyname, "1_Temp_0_T2");
}

// The whole file is compared byte for byte. Each line ends in CR LF, and the header lines are
// padded with semicolons to the sixteen columns of the layout.
TEST_F(EdeExportTest, FileHeaderAndObjectLinesFollowTheEdeLayout) {
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE>1234</BACnet_DEV_IDE>"));
    // The &#9; entity becomes a tab when the XML is read. The export writes it as a blank and
    // turns ';' into ',', so the line keeps its columns; the unit " 62 " is trimmed to 62.
    Write("BACnet_Slave.xml", Slave_Document(Slave_Row("Analog Input", "a;b&#9;c", " 62 "), ""));
    // tm_mon counts from zero, so 1 is written as 02, and the stamp puts the day before the month.
    std::tm time{};
    time.tm_hour = 7;
    time.tm_min = 5;
    time.tm_sec = 9;
    time.tm_mday = 3;
    time.tm_mon = 1;
    time.tm_year = 126;
    const std::string target = (folder.path() / "Plant.csv").string();
    // The time is passed in, which keeps the timestamp line fixed so the expected text can be
    // spelled out in full.
    ASSERT_TRUE(Export_EDE_File(folder.path(), "Plant", target, state, time).ok());
    // The whole file; a ";" or a control character in the mnemonic cannot break its line.
    EXPECT_EQ(*Read_File_Bytes(target),
              "# Engineering-Data-Exchange;BACnet object list;;;;;;;;;;;;;;\r\n"
              "PROJECT_NAME; Nolvexnet--Plant;;;;;;;;;;;;;;\r\n"
              "VERSION_OF_REFERENCEFILE;1.0;;;;;;;;;;;;;;\r\n"
              "TIMESTAMP_OF_LAST_CHANGE;07:05:09 03/02/2026;;;;;;;;;;;;;;\r\n"
              "AUTHOR_OF_LAST_CHANGE;Nolvexnet;;;;;;;;;;;;;;\r\n"
              "VERSION_OF_LAYOUT;2.2;;;;;;;;;;;;;;\r\n"
              "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;"
              "optional;optional;optional;optional;optional;optional;optional;optional\r\n"
              "# keyname;device obj.-instance;object-name;object-type;object-instance;"
              "description;present-value-default;min-present-value;max-present-value;settable;"
              "supports COV;hi-limit;low-limit;state-text-reference;unit-code;"
              "vendor-specific-address\r\n"
              "1234_a,b c_0;1234;a,b c;0;0;a,b c;;;;N;N;;;;62;\r\n");
}

// A list the field's tools would refuse is not written: no object (no server document, or one
// without rows), or objects without a device instance (parameters never saved: keys "_...").
// The refusal says what to do; the file chosen keeps what it held.
TEST_F(EdeExportTest, AUselessListIsRefusedAndNothingIsWritten) {
    // Fills the default texts so that the refusal messages compared below have their standard
    // wording.
    Texts().Fill_Default_Texts();
    struct Case {
        const char *name;
        std::string par_gen;
        std::string slave;
        std::string message_start;
    };
    const std::string no_objects = "Error! The configuration has no BACnet object to export";
    const std::string no_instance =
        "Error! The communication parameters of this configuration were never saved";
    const Case cases[] = {
        {"no documents", "", "", no_objects},
        {"no server document", Par_Gen("<BACnet_DEV_IDE>7</BACnet_DEV_IDE>"), "", no_objects},
        {"a server document without rows", Par_Gen("<BACnet_DEV_IDE>7</BACnet_DEV_IDE>"),
         Slave_Document("", ""), no_objects},
        {"objects, parameters never saved", "", Slave_Document(Slave_Row("Analog Input", "T"), ""),
         no_instance},
        {"objects, a blank device instance", Par_Gen("<BACnet_DEV_IDE> </BACnet_DEV_IDE>"),
         Slave_Document(Slave_Row("Analog Input", "T"), ""), no_instance},
    };
    for (const Case &c : cases) {
        // Both documents are removed before each case, so a file from the previous case cannot
        // satisfy this one.
        std::filesystem::remove(folder.path() / "ParGen.xml");
        std::filesystem::remove(folder.path() / "BACnet_Slave.xml");
        if (!c.par_gen.empty())
            Write("ParGen.xml", c.par_gen);
        if (!c.slave.empty())
            Write("BACnet_Slave.xml", c.slave);
        // A fresh state per case stops a device instance from an earlier case from being carried
        // over and hiding the missing-instance refusal.
        EdeExportState fresh;
        const auto target = folder.path() / "empty.csv";
        // The target is given known content first; after the refusal it must still read "old".
        ASSERT_TRUE(Write_File_Atomic(target, "old").ok());
        const auto written = Export_EDE_File(folder.path(), "P", target, fresh, Local_Time_Now());
        ASSERT_FALSE(written.ok()) << c.name;
        // rfind from position 0 returns 0 only when the error begins with the expected text, which
        // makes this a starts-with test.
        EXPECT_EQ(written.error().rfind(c.message_start, 0), 0u) << c.name << ": " << written.error();
        EXPECT_NE(written.error().find("Nothing was written."), std::string::npos) << c.name;
        EXPECT_EQ(*Read_File_Bytes(target), "old") << c.name;
    }
}

// A written list is confirmed with the file and what it holds.
TEST_F(EdeExportTest, TheConfirmationNamesTheFileAndItsObjects) {
    Texts().Fill_Default_Texts();
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE>1234</BACnet_DEV_IDE>"));
    Write("BACnet_Slave.xml", Slave_Document(Slave_Row("Analog Input", "T") +
                                                 Slave_Row("Binary Input", "B"),
                                             Slave_Row("Analog Value", "S")));
    const auto target = folder.path() / "plant.csv";
    const auto written = Export_EDE_File(folder.path(), "P", target, state, Local_Time_Now());
    ASSERT_TRUE(written.ok()) << written.error();
    // The count covers both sections: two read rows and one write row make 3.
    EXPECT_EQ(Export_Confirmation(*written),
              "File written: " + Path_Text(target) +
                  "\nIt holds 3 BACnet objects of device instance 1234.");
}

TEST_F(EdeExportTest, AnUnreadableServerDocumentFailsAndLeavesTheTargetAlone) {
    // The document stops right after an opening tag, so it cannot be parsed.
    Write("BACnet_Slave.xml", "<BACnet_to_Modbus><BACnet_in_Read>");
    const auto target = folder.path() / "out.csv";
    ASSERT_TRUE(Write_File_Atomic(target, "old").ok());
    EXPECT_FALSE(Export_EDE_File(folder.path(), "P", target, state, Local_Time_Now()).ok());
    EXPECT_EQ(*Read_File_Bytes(target), "old");
}

// An existing .csv suffix, in any letter case, is kept as it is. Any other name, with or without
// an extension, gets .csv appended.
TEST(EdeTargetPath, CsvIsAppendedUnlessPresent) {
    EXPECT_EQ(EDE_Target_Path("Plant.csv"), "Plant.csv");
    EXPECT_EQ(EDE_Target_Path("Plant.CSV"), "Plant.CSV");
    EXPECT_EQ(EDE_Target_Path("Plant"), "Plant.csv");
    EXPECT_EQ(EDE_Target_Path("Plant.txt"), "Plant.txt.csv");
}

// What the export writes, the import reads back object for object.
TEST_F(EdeExportTest, ExportReadsBackThroughTheImport) {
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE>4194302</BACnet_DEV_IDE>"));
    // The rows span many object types in both sections, and one has an empty mnemonic and an empty
    // unit. This way every compared field passes through the round trip with both filled and empty
    // values.
    Write("BACnet_Slave.xml",
          Slave_Document(Slave_Row("Analog Input", "Room temperature north", "62") +
                             Slave_Row("Binary Input", "Alarm", "95") +
                             Slave_Row("Multi State Input", "", "") +
                             Slave_Row("Life Safety Zone", "Zone 1", "95") +
                             Slave_Row("Accumulator", "Energy", "19") +
                             Slave_Row("Large Analog Value", "Big", "98"),
                         Slave_Row("Analog Out", "Valve", "98") +
                             Slave_Row("Binary Value", "Pump", "95") +
                             Slave_Row("Positive Integer Value", "Count", "95") +
                             Slave_Row("Integer Value", "Offset", "62") +
                             Slave_Row("Multi State Output", "Mode", "95")));
    const std::vector<TBACnet_EDE_Obj> objects = Objects();
    // The text is built in memory and read back without touching a file.
    const auto read = Read_EDE_Text(EDE_File_Text(objects, "Plant", Local_Time_Now()));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(read->notes.empty());
    ASSERT_EQ(read->vars.size(), objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const TBACnet_EDE_Obj &o = objects[i];
        const TBACnet_Var &v = read->vars[i];
        EXPECT_EQ(v.keyname, o.Keyname);
        // The reader gives the numeric fields as integers, so they are turned back into text for
        // comparison with the exporter's strings.
        EXPECT_EQ(std::to_string(v.device_obj_instance), o.DevObjInstance);
        EXPECT_EQ(v.object_name, o.ObjectName);
        EXPECT_EQ(std::to_string(v.object_type), o.ObjectType);
        EXPECT_EQ(std::to_string(v.object_instance), o.ObjectInstance);
        EXPECT_EQ(v.description, o.Description);
        EXPECT_EQ(v.unit_code, o.UnitCode);
        // An object marked settable in the export must come back as commandable from the import.
        EXPECT_EQ(v.commandable, o.Settable);
    }
}

// Only `row` elements are objects: a note a tool left in a section neither adds an object nor
// moves the instance numbers of the rows after it.
TEST_F(EdeExportTest, ElementsThatAreNotRowsAreNoObjects) {
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE>5</BACnet_DEV_IDE>"));
    // A note element and an XML comment stand before the rows. Set still gets instance 1 after
    // Temp's 0, since both are Analog Inputs.
    Write("BACnet_Slave.xml", Slave_Document("<note/>" + Slave_Row("Analog Input", "Temp"),
                                             "<!--c-->" + Slave_Row("Analog Input", "Set")));
    const std::vector<TBACnet_EDE_Obj> objects = Objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].Keyname, "5_Temp_0");
    EXPECT_EQ(objects[1].Keyname, "5_Set_1");
}

// Declared readings of the export: the device instance, the names and the unit codes are
// trimmed and their control characters become blanks; the file is UTF-8, and the import reads
// it back the same from UTF-8 and from the 8-bit code page (Windows-1252).
TEST_F(EdeExportTest, TrimmedFieldsAndEitherEncodingReadBack) {
    // The blanks around 77 are expected to be trimmed from the device instance.
    Write("ParGen.xml", Par_Gen("<BACnet_DEV_IDE> 77 </BACnet_DEV_IDE>"));
    // The literal is split before C because \xB0C would otherwise be read as a single hexadecimal
    // escape.
    Write("BACnet_Slave.xml", Slave_Document(Slave_Row("Analog Input", " Temp&#9;Raum \xC2\xB0"
                                                                       "C",
                                                       " 62 "),
                                             Slave_Row("Binary Value", "Pump;1\xC3\xA9", "95")));
    const std::vector<TBACnet_EDE_Obj> objects = Objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].DevObjInstance, "77");
    EXPECT_EQ(objects[0].UnitCode, "62");
    // The record keeps the tab; only the file text turns it into a blank, as the search below
    // checks.
    EXPECT_EQ(objects[0].ObjectName, "Temp\tRaum \xC2\xB0"
                                     "C"); // trimmed; the tab is made a blank in the file
    const std::string utf8 = EDE_File_Text(objects, "Plant", Local_Time_Now());
    EXPECT_NE(utf8.find(";Temp Raum \xC2\xB0"
                        "C;"),
              std::string::npos);
    EXPECT_NE(utf8.find(";Pump,1\xC3\xA9;"), std::string::npos); // ";" would split the line
    // Every character written is in Latin-1, which Windows-1252 shares above 0x9F.
    const std::string cp1252 = Low_Bytes(utf8);
    // Requiring the two forms to differ proves the input holds characters beyond ASCII, so both
    // encodings are really exercised.
    ASSERT_NE(cp1252, utf8);
    // The same expectations hold for both byte forms, so the reader must recognise each encoding
    // on its own.
    for (const std::string &bytes : {utf8, cp1252}) {
        const auto read = Read_EDE_Text(bytes);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_TRUE(read->notes.empty());
        ASSERT_EQ(read->vars.size(), 2u);
        EXPECT_EQ(read->vars[0].object_name, "Temp Raum \xC2\xB0"
                                             "C");
        EXPECT_EQ(read->vars[0].device_obj_instance, 77);
        EXPECT_EQ(read->vars[0].unit_code, "62");
        EXPECT_EQ(read->vars[1].object_name, "Pump,1\xC3\xA9");
        EXPECT_TRUE(read->vars[1].commandable);
    }
}

} // namespace
} // namespace gx
