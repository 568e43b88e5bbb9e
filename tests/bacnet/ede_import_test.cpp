/*
 * Tests the EDE reader, the import list and the insertion of imported objects into the BACnet
 * client tables. Sample files are split independently at semicolons and compared with the reader's
 * records in file order. Malformed texts check the reader's error messages and its per-line notes,
 * including the caps it keeps on long input. EdeImportList is loaded from generated text and
 * edited through its grid, and its records are then passed to Insert_EDE_Vars, which appends rows
 * to the client tables and reports how many fitted.
 */
#include "bacnet/ede_import.h"

#include "bacnet/ede_reader.h"
#include "bacnet_test_support.h"
#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/text_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace gx {
namespace {

// GX_TEST_DATA_DIR comes from the build; the samples carried with the tests sit in its bacnet-ede
// folder.
std::filesystem::path Sample(const char *name) {
    return std::filesystem::path(GX_TEST_DATA_DIR) / "bacnet-ede" / name;
}

// EDE files written by other tools whose licence is not stated stay out of the repository; they
// are read only from the folder this variable names.
constexpr const char *kThirdPartySamplesVariable = "GX_EDE_SAMPLES_DIR";

// The fields of the sample files, found by a plain split at the columns each file names in
// its title line: the reader must give the same, object for object.
struct SampleLayout {
    // For third-party samples only the file name is used; the folder comes from the environment
    // variable.
    const char *file;
    bool third_party;            // read from GX_EDE_SAMPLES_DIR, skipped when it is unset
    std::size_t first_data_line; // 0-based
    // 0-based index of the unit-code field in the line as split by the test.
    int unit_column;
    int commandable_column; // -1: the file has none
    // The number of records the reader must return, checked after the line-by-line comparison.
    std::size_t objects;
};

class SampleFileTest : public ::testing::TestWithParam<SampleLayout> {};

// Every non-blank line from first_data_line on is split at each semicolon and trimmed. Lines whose
// type field is not among the importable codes are skipped, and each remaining line must match the
// next reader record. This checks the fields and also that no record is added, dropped or
// reordered.
TEST_P(SampleFileTest, EveryObjectIsReadAsItStandsInFileOrder) {
    const SampleLayout &layout = GetParam();
    std::filesystem::path file = Sample(layout.file);
    if (layout.third_party) {
        const char *folder = std::getenv(kThirdPartySamplesVariable);
        if (folder == nullptr || *folder == '\0')
            GTEST_SKIP() << kThirdPartySamplesVariable
                         << " is not set: it names the folder of third-party EDE files whose "
                            "licence is unstated, which the repository does not carry";
        file = std::filesystem::path(folder) / layout.file;
    }
    const auto read = Read_EDE_File(file);
    ASSERT_TRUE(read.ok()) << file << ": " << read.error();
    EXPECT_TRUE(read->notes.empty());
    // The object-type codes the reader is expected to keep; a line with any other code is passed
    // over without a note.
    const std::set<int> importable = {0, 1, 2, 3, 4, 5, 13, 14, 19, 21, 22, 23, 45, 46, 48};
    const std::vector<std::string> lines = Split_Lines(*Read_File_Bytes(file));
    std::size_t k = 0;
    for (std::size_t i = layout.first_data_line; i < lines.size(); ++i) {
        if (Trim_View(lines[i]).empty())
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Each pass takes the text before the next semicolon and moves start past it. The text
        // after the last semicolon is added after the loop, so "a;b" gives two fields and "a;"
        // gives a trailing empty one.
        for (std::size_t semi; (semi = lines[i].find(';', start)) != std::string::npos;
             start = semi + 1)
            fields.push_back(Trim(lines[i].substr(start, semi - start)));
        fields.push_back(Trim(lines[i].substr(start)));
        // The fallback -1 is not in the set, so a type field that is not a number makes the test
        // skip the line as well.
        if (importable.count(Lenient_Int(fields[3], -1)) == 0)
            continue;
        ASSERT_LT(k, read->vars.size());
        const TBACnet_Var &var = read->vars[k++];
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(var.keyname, fields[0]);
        EXPECT_EQ(var.device_obj_instance, Lenient_Int(fields[1], -2));
        EXPECT_EQ(var.object_name, fields[2]);
        EXPECT_EQ(var.object_type, Lenient_Int(fields[3], -2));
        EXPECT_EQ(var.object_instance, Lenient_Int(fields[4], -2));
        EXPECT_EQ(var.description, fields[5]);
        EXPECT_EQ(var.unit_code, fields[static_cast<std::size_t>(layout.unit_column)]);
        // A file without a settable column yields no commandable objects. In a file that has one,
        // only the exact text Y counts.
        const bool commandable = layout.commandable_column >= 0 &&
                                 fields[static_cast<std::size_t>(layout.commandable_column)] == "Y";
        EXPECT_EQ(var.commandable, commandable);
        // Every imported record starts marked for import and for reading, and marked for writing
        // only when commandable.
        EXPECT_TRUE(var.import);
        EXPECT_TRUE(var.read);
        EXPECT_EQ(var.write, commandable);
    }
    EXPECT_EQ(k, read->vars.size());
    EXPECT_EQ(read->vars.size(), layout.objects);
}

// The names are taken by index, so they must stay in the order of the four layouts given below.
std::string Sample_Name(const ::testing::TestParamInfo<SampleLayout> &info) {
    static const char *const kNames[] = {"Hall", "Station", "ThirdPartyExample",
                                         "ThirdPartyStation"};
    return kNames[info.index];
}

// The last two layouts are third-party files and are skipped unless GX_EDE_SAMPLES_DIR names their
// folder.
INSTANTIATE_TEST_SUITE_P(Samples, SampleFileTest,
                         ::testing::Values(SampleLayout{"hall-ede.csv", false, 8, 14, 9, 6},
                                           SampleLayout{"station-ede.csv", false, 6, 12, -1, 9},
                                           SampleLayout{"EDE_2_2_example_EDE.csv", true, 8, 14, 9,
                                                        6},
                                           SampleLayout{"siemens.csv", true, 6, 12, -1, 150}),
                         Sample_Name);

TEST(EdeReader, SpotChecksOfTheSamples) {
    const auto hall = Read_EDE_File(Sample("hall-ede.csv"));
    ASSERT_TRUE(hall.ok());
    // The device object (type 8) is not listed.
    EXPECT_EQ(hall->vars[3].keyname, "Hall2DoorContact");
    EXPECT_EQ(hall->vars[1].vendor_specific_address, "AO.2.302");
    EXPECT_TRUE(hall->vars[1].commandable);
    EXPECT_EQ(hall->vars[0].hi_limit, "35");
    const auto station = Read_EDE_File(Sample("station-ede.csv"));
    ASSERT_TRUE(station.ok());
    // The apostrophe inside the name is kept unchanged.
    EXPECT_EQ(station->vars[0].object_name, "Anlage'Zustand");
    EXPECT_EQ(station->vars[0].object_instance, 4190001);
    // Non-ASCII text in the description and in the unit code is expected exactly as spelled here.
    EXPECT_EQ(station->vars[0].description, "Anlagen-Zustand (Störung)");
    EXPECT_EQ(station->vars[3].unit_code, "°C");
}

// ---- Files that are not the layout -------------------------------------------------------

const std::string kHeader = "PROJECT_NAME;P\nVERSION_OF_LAYOUT;2.2\n"
                            "# mandatory;mandatory;mandatory;mandatory;mandatory;optional\n"
                            "# keyname;device obj.-instance;object-name;object-type;"
                            "object-instance;description\n";

// Describes one malformed or unusual text and what the reader must make of it: either an error
// message, or the keys it keeps and the notes it gives.
struct BadCase {
    const char *name;
    std::string text;
    const char *error;              // "" when the file reads
    std::vector<std::string> keys;  // the objects read
    std::vector<std::string> notes; // the notes given
};
// Lets GoogleTest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const BadCase &c, std::ostream *out) {
    *out << c.name;
}

class MalformedFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(MalformedFileTest, ClearMessageOrOnlyTheBadLineDropped) {
    const BadCase &c = GetParam();
    const auto read = Read_EDE_Text(c.text);
    // A non-empty error means the read must fail with exactly that message, and the key and note
    // lists are then not checked.
    if (*c.error) {
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), c.error);
        return;
    }
    ASSERT_TRUE(read.ok()) << read.error();
    std::vector<std::string> keys;
    for (const TBACnet_Var &var : read->vars)
        keys.push_back(var.keyname);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(read->notes, c.notes);
}

const BadCase kBadCases[] = {
    {"Binary",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0\0\0mandatory;\n",
                 21),
     "Error!! The file is not a text file, so it cannot be an EDE object list",
     {},
     {}},
    {"NoMandatoryLine",
     "PROJECT_NAME;P\nk;1;n;0;1;d\n",
     "Error!! The file is not an EDE object list: it has no line of \"mandatory\" column "
     "definitions",
     {},
     {}},
    {"Empty",
     "",
     "Error!! The file is not an EDE object list: it has no line of \"mandatory\" column "
     "definitions",
     {},
     {}},
    {"HeaderOnly", kHeader, "", {}, {}},
    {"ShortLineDropped",
     kHeader + "a;1;n;0;1;d\nb;1;n\nc;1;n;2;3\n",
     "",
     {"a", "c"},
     {"Line 6 was left out: it lacks some of the five mandatory fields"}},
    {"NumberFieldsHoldingText",
     kHeader + "a;1;n;zero;1;d\nb;1;n;0;one;d\nc;dev;n;0;1;d\nd;;n;0;$10;d\n",
     "",
     {"d"},
     {"Line 5 was left out: its object type is not a number",
      "Line 6 was left out: its object instance is not a number",
      "Line 7 was left out: its device instance is not a number"}},
    {"OtherObjectTypesPassedOver",
     kHeader + "dev;1;n;8;1;d\nsched;1;n;17;1;d\nai;1;n;0;1;d\n",
     "",
     {"ai"},
     {}},
    {"MandatoryOnLineSevenWithoutTitles",
     "a\nb\nc\nd\ne\nf\n#mandatory;mandatory\nnot titles\nk;1;n;0;1;d;;;;Y;N;;;;62;v;w;\n",
     "",
     {"k"},
     {}},
    {"CommentAndBlankLinesSkipped", kHeader + "\n  \n# a remark\nk;1;n;0;1;d\n", "", {"k"}, {}},
    {"CrLfLines", "# mandatory;mandatory\r\n# keyname\r\nk;1;n;0;1;d\r\n", "", {"k"}, {}},
};

// Each case is named by its name field, which therefore must be unique and valid as a test name.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedFileTest, ::testing::ValuesIn(kBadCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Without recognisable titles the columns are taken in the standard order. Everything after the
// unit code becomes the vendor address, keeping its inner semicolon but not the line's final one.
// The Y in the tenth field makes the object writable.
TEST(EdeReader, StandardOrderGivesTheRestOfTheLineAsVendorAddress) {
    const auto read = Read_EDE_Text("#mandatory\nno titles here\nk;1;n;0;1;d;;;;Y;N;;;;62;v;w;\n");
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->vars.size(), 1u);
    EXPECT_EQ(read->vars[0].unit_code, "62");
    EXPECT_EQ(read->vars[0].vendor_specific_address, "v;w");
    EXPECT_TRUE(read->vars[0].write);
}

// A file made of separators costs no more than its text: a line of a million ";" is split no
// further than any layout's columns, and of a hundred thousand refused lines a hundred are
// noted and the rest counted in one line.
TEST(EdeReader, FilesOfSeparatorsStayBounded) {
    const std::string header = "#mandatory\nkeyname;device;name;type;instance\n";
    const auto wide = Read_EDE_Text(header + std::string(1000000, ';') + "\n");
    ASSERT_TRUE(wide);
    EXPECT_TRUE(wide->vars.empty());
    EXPECT_EQ(wide->notes,
              std::vector<std::string>{"Line 3 was left out: its object type is not a number"});

    std::string many = header;
    for (int i = 0; i < 100000; ++i)
        many += ";\r\n";
    many += "k;1;n;0;7\n";
    const auto read = Read_EDE_Text(many);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->vars.size(), 1u);
    EXPECT_EQ(read->vars[0].object_instance, 7);
    ASSERT_EQ(read->notes.size(), 101u);
    EXPECT_EQ(read->notes[99], "Line 102 was left out: it lacks some of the five mandatory fields");
    EXPECT_EQ(read->notes.back(), "... and 99900 more lines were not taken");
}

TEST(EdeReader, FieldsOfARecordInTheirOrder) {
    TBACnet_Var var;
    var.keyname = "k";
    var.object_type = 2;
    var.unit_code = "62";
    // A record with only key, type and unit set still gives all 19 fields. The unset device
    // instance is written as -1, and fields 16 and 18 show their defaults Y and N.
    const std::vector<std::string> fields = EDE_Var_Fields(var);
    ASSERT_EQ(fields.size(), 19u);
    EXPECT_EQ(fields[0], "k");
    EXPECT_EQ(fields[1], "-1");
    EXPECT_EQ(fields[3], "2");
    EXPECT_EQ(fields[14], "62");
    EXPECT_EQ(fields[16], "Y");
    EXPECT_EQ(fields[18], "N");
}

// ---- The import list and the insertion into the client tables ------------------------------

std::string Objects_File(int count) {
    // Even objects get type 0 and N in the settable column, odd ones type 2 and Y, so every second
    // object is commandable. The name of object i is n followed by i.
    std::string text = kHeader;
    for (int i = 0; i < count; ++i)
        text += "k" + std::to_string(i) + ";1;n" + std::to_string(i) + ";" +
                (i % 2 == 0 ? "0" : "2") + ";" + std::to_string(i) + ";d;;;;" +
                (i % 2 == 0 ? "N" : "Y") + "\n";
    return text;
}

TEST(EdeImportList, ListShowsTheObjectsAndWriteNeedsACommandableObject) {
    EdeImportList list;
    ASSERT_TRUE(list.Load_EDE_Text(Objects_File(3)).ok());
    ColumnGrid &grid = list.grid();
    // Grid rows count from 1, so row 2 shows object 1 (n1), and row 4 is blank when three objects
    // are loaded.
    EXPECT_EQ(grid.Cell(2, EdeImportList::kName), "n1");
    EXPECT_EQ(grid.Cell(2, EdeImportList::kObject_Type), "2");
    EXPECT_EQ(grid.Cell(1, EdeImportList::kWrite), "N");
    EXPECT_EQ(grid.Cell(2, EdeImportList::kWrite), "Y");
    EXPECT_EQ(grid.Cell(4, EdeImportList::kName), "");

    // Setting Write on object 0, which is not commandable, is refused by the click handler. It
    // returns the message with row and column, puts N back in the cell and leaves the record
    // unchanged.
    grid.Set_Cell(1, EdeImportList::kWrite, "Y");
    const auto refused = list.ACGCheckBoxClick(1, EdeImportList::kWrite);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Error line 1!! The Variable is only in read");
    EXPECT_EQ(refused->row, 1);
    EXPECT_EQ(refused->column, EdeImportList::kWrite);
    EXPECT_EQ(grid.Cell(1, EdeImportList::kWrite), "N");
    EXPECT_FALSE(list.List_EDE_Var()[0].write);

    // Clearing Read is accepted: the handler returns no error and the record follows the cell.
    grid.Set_Cell(2, EdeImportList::kRead, "N");
    EXPECT_FALSE(list.ACGCheckBoxClick(2, EdeImportList::kRead));
    EXPECT_FALSE(list.List_EDE_Var()[1].read);

    // With every object unmarked for import, insertion adds no rows at all.
    list.Set_All_Imported(false);
    EXPECT_EQ(grid.Cell(3, EdeImportList::kImport), "N");
    EXPECT_FALSE(list.List_EDE_Var()[2].import);
    BACnetClientTables tables;
    const EdeInsertResult none = Insert_EDE_Vars(tables, list.List_EDE_Var(), "1.2.3.4");
    EXPECT_EQ(none.read_rows + none.write_rows, 0);
    EXPECT_EQ(tables.Rule_Count(BACnetClientTables::kRead), 0);
}

TEST(EdeImportList, MoreObjectsThanRowsAreLeftOutWithANote) {
    EdeImportList list;
    // 515 objects exceed the list's 512, so the surplus 3 are dropped with a single note.
    ASSERT_TRUE(list.Load_EDE_Text(Objects_File(515)).ok());
    EXPECT_EQ(list.List_EDE_Var().size(), 512u);
    ASSERT_EQ(list.Notes().size(), 1u);
    EXPECT_EQ(list.Notes()[0], "3 objects were left out: the list holds 512 objects");
    // A file that cannot be read leaves an empty list.
    EXPECT_FALSE(list.Load_EDE_Text("nothing").ok());
    EXPECT_TRUE(list.List_EDE_Var().empty());
    EXPECT_EQ(list.grid().Cell(1, EdeImportList::kName), "");
}

TEST(EdeImportList, TheAddressMustFitTheBACnetType) {
    // Check_ID_IP returns no error when the address fits the type. Type 0 needs a full dotted IPv4
    // address and type 1 a slave ID from 0 to 254, while type 4 accepts even an empty text. An
    // error names the field E_ID_IP.
    EXPECT_FALSE(EdeImportList::Check_ID_IP(0, "192.168.0.5"));
    EXPECT_EQ(EdeImportList::Check_ID_IP(0, "192.168.0")->message,
              "Error!! IP Address is not correct");
    EXPECT_FALSE(EdeImportList::Check_ID_IP(1, "254"));
    const auto slave = EdeImportList::Check_ID_IP(1, "255");
    ASSERT_TRUE(slave);
    EXPECT_EQ(slave->message, "Error!! Slave ID must be between 0 and 254");
    EXPECT_EQ(slave->field, "E_ID_IP");
    EXPECT_FALSE(EdeImportList::Check_ID_IP(4, ""));
}

TEST(EdeInsert, RowsAreAppendedWithRunningPositions) {
    using C = BACnetClientTables;
    BACnetClientTables tables;
    // Two existing rows occupy bytes 0 to 3 and 4 to 5, so the first free position is 6.
    test::Put(
        tables, C::kRead, 1,
        {{"Enable", "N"}, {"IP_Address_Slave_ID", "1.1.1.1"}, {"Position", "0"}, {"NumByte", "4"}});
    test::Put(
        tables, C::kRead, 2,
        {{"Enable", "N"}, {"IP_Address_Slave_ID", "1.1.1.1"}, {"Position", "4"}, {"NumByte", "2"}});
    std::vector<TBACnet_Var> vars(3);
    vars[0] = {.object_name = "AI", .object_type = 0, .object_instance = 7, .description = "in"};
    vars[1] = {.object_name = "AV",
               .object_type = 2,
               .object_instance = 8,
               .description = "v",
               .commandable = true,
               .write = true};
    vars[2] = {.object_name = "BV",
               .object_type = 5,
               .object_instance = 9,
               .commandable = true,
               .write = true};
    // Every object gets a read row, and the two with write set also get a write row: three read
    // rows and two write rows.
    const EdeInsertResult result = Insert_EDE_Vars(tables, vars, "192.168.0.9");
    EXPECT_EQ(result.read_rows, 3);
    EXPECT_EQ(result.write_rows, 2);
    // Positions run on from the end of the last row. The Analog Input at 6 takes four bytes and
    // the Analog Value at 10 four more, so the Binary Value starts at 14 and takes one.
    EXPECT_EQ(tables.Cell(C::kRead, 3, C::kR_Position), "6");
    EXPECT_EQ(tables.Cell(C::kRead, 4, C::kR_Position), "10");
    EXPECT_EQ(tables.Cell(C::kRead, 5, C::kR_Position), "14");
    EXPECT_EQ(tables.Cell(C::kRead, 3, C::kR_Object_Type), "Analog Input");
    // The mnemonic joins object name and description with " - ".
    EXPECT_EQ(tables.Cell(C::kRead, 3, C::kR_Mnemonic), "AI - in");
    EXPECT_EQ(tables.Cell(C::kRead, 5, C::kR_NByte), "1");
    EXPECT_EQ(tables.Cell(C::kWrite, 1, C::kW_Object_Type), "Analog Value");
    EXPECT_EQ(tables.Cell(C::kWrite, 1, C::kW_Data_Type), "Real");
    // The write table was empty, so its positions start at 0, and the Binary Value follows the
    // four-byte Analog Value at 4.
    EXPECT_EQ(tables.Cell(C::kWrite, 2, C::kW_Position), "4");
    EXPECT_EQ(tables.Cell(C::kWrite, 2, C::kW_Data_Type), "Enumerated");
    EXPECT_EQ(tables.Cell(C::kWrite, 2, C::kW_Address), "192.168.0.9");
    // Imported rows pass the table's check (rows 1 and 2 are disabled).
    EXPECT_EQ(test::Check_Message(tables), "");
}

TEST(EdeInsert, ObjectsBeyondTheLastRowAreCountedAsLeftOut) {
    using C = BACnetClientTables;
    BACnetClientTables tables;
    // Rows 1 to 510 are taken by an address, which leaves only two free rows at the end of the
    // table for the five objects.
    for (int row = 1; row <= 510; ++row)
        tables.Set_Cell(C::kRead, row, C::kR_Address, "1.1.1.1");
    std::vector<TBACnet_Var> vars(5, TBACnet_Var{.object_type = 0});
    const EdeInsertResult result = Insert_EDE_Vars(tables, vars, "1.1.1.1");
    EXPECT_EQ(result.read_rows, 2);
    EXPECT_EQ(result.read_left_out, 3);
    // Left_Out_Message turns the count of objects that found no row into the note for the read
    // table.
    EXPECT_EQ(Left_Out_Message(result),
              "3 objects found no free row in the BACnet Read table and were left out");
}

} // namespace
} // namespace gx
