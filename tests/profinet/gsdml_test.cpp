/*
 * Tests the GSDML chain: Par_Gen text is parsed into values, turned into GsdmlInputs with defaults
 * and range checks, rendered as a document string, and written to disk by Write_Gsdml_File. The
 * helpers Inputs and Document wrap the first two steps so each test states only the Par_Gen body.
 * The checks cover the file name's fixed parts, the document's line endings, XML content and
 * text-id references, a byte-for-byte comparison with a stored copy, and the refusal of a station
 * name that cannot go into the document.
 */
#include "profinet/gsdml.h"

#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Wraps the body in a Par_Gen root element so the parser sees a whole parameter document.
gx::GsdmlInputs Inputs(const std::string &body) {
    return gx::Gsdml_Inputs(gx::Parse_ParGen_Values("<Par_Gen>" + body + "</Par_Gen>"));
}

// A failed render is reported with its error text and yields an empty string, so the later checks
// fail instead of dereferencing an empty result.
std::string Document(const gx::GsdmlInputs &inputs) {
    const auto document = gx::Gsdml_Document(inputs);
    EXPECT_TRUE(document) << (document ? "" : document.error());
    return document ? *document : std::string();
}

// Returns a null node when nothing matches; a null node's attributes read as empty strings, so the
// STREQ checks fail cleanly rather than crash.
pugi::xml_node Find(const pugi::xml_document &doc, const char *xpath) {
    return doc.select_node(xpath).node();
}

TEST(GsdmlInputs, DefaultsAndCrossedLengths) {
    // An empty value set must give the defaults: the station name SERIAL and 1438 bytes each way.
    const gx::GsdmlInputs none = gx::Gsdml_Inputs(gx::ParGenValues{});
    EXPECT_EQ(none.station_name, "SERIAL");
    EXPECT_EQ(none.input_length, 1438);
    EXPECT_EQ(none.output_length, 1438);

    // The counts cross over: PROFINET_NB_IN 100 becomes output_length 100 and PROFINET_NB_OUT 200
    // becomes input_length 200.
    const gx::GsdmlInputs crossed =
        Inputs("<PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>200</PROFINET_NB_OUT>");
    EXPECT_EQ(crossed.input_length, 200);
    EXPECT_EQ(crossed.output_length, 100);

    // Non-numeric "x" for NB_IN and 5000 (out of range) for NB_OUT each fall back to 1438, and a
    // whitespace-only name falls back to SERIAL.
    const gx::GsdmlInputs bad = Inputs("<PROFINET_NB_IN>x</PROFINET_NB_IN>"
                                       "<PROFINET_NB_OUT>5000</PROFINET_NB_OUT>"
                                       "<PROFINET_NAME_STA>   </PROFINET_NAME_STA>");
    EXPECT_EQ(bad.output_length, 1438);
    EXPECT_EQ(bad.input_length, 1438); // out of range: the default
    EXPECT_EQ(bad.station_name, "SERIAL");

    EXPECT_EQ(Inputs("<PROFINET_NAME_STA>Hall-3</PROFINET_NAME_STA>").station_name, "Hall-3");
}

TEST(GsdmlFileName, FixedPartsAroundTheUserPart) {
    // The date is zero-padded as -YYYYMMDD.xml, so 3 December 2026 gives -20261203.xml below.
    const std::string part2 = gx::Gsdml_Fixed_Part_2(2025y / January / 31d);
    EXPECT_EQ(part2, "-20250131.xml");
    // A user part gains one leading underscore unless it already starts with one, so "Plant1" and
    // "_Plant1" give the same name.
    EXPECT_EQ(gx::Gsdml_File_Name("Plant1", part2), "GSDML-V2.25-Nolvex-_Plant1-20250131.xml");
    EXPECT_EQ(gx::Gsdml_File_Name("_Plant1", part2), "GSDML-V2.25-Nolvex-_Plant1-20250131.xml");
    // An empty or whitespace-only user part adds no underscore, which leaves two adjacent hyphens.
    EXPECT_EQ(gx::Gsdml_File_Name("", part2), "GSDML-V2.25-Nolvex--20250131.xml");
    EXPECT_EQ(gx::Gsdml_File_Name("  ", part2), "GSDML-V2.25-Nolvex--20250131.xml");
    EXPECT_EQ(gx::Gsdml_Fixed_Part_2(2026y / December / 3d), "-20261203.xml");
    // Spaces and parentheses pass, while a slash, backslash, colon, double quote or tab each
    // fails.
    EXPECT_TRUE(gx::Is_Valid_Gsdml_User_Part("Line 2 (hall)"));
    for (const char *bad : {"a/b", "..\\x", "a:b", "a\"b", "tab\t"})
        EXPECT_FALSE(gx::Is_Valid_Gsdml_User_Part(bad)) << bad;
}

TEST(GsdmlDocument, WellFormedWithItsSchemaVersionAndEveryTextItReferences) {
    const std::string text = Document(Inputs("<PROFINET_NB_IN>100</PROFINET_NB_IN>"
                                             "<PROFINET_NB_OUT>200</PROFINET_NB_OUT>"
                                             "<PROFINET_NAME_STA>Plant-1</PROFINET_NAME_STA>"));
    // ASSERT, not EXPECT, so the substr calls below never start past the end of a short result.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    // 40 characters are the 38-character declaration plus CR LF.
    EXPECT_EQ(text.substr(3, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    // Every line ends with CR LF.
    std::size_t lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        // Guards text[at - 1] against a newline at index 0.
        ASSERT_GT(at, 0u);
        EXPECT_EQ(text[at - 1], '\r');
        ++lines;
    }
    EXPECT_GT(lines, 100u);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.data(), text.size()));
    const pugi::xml_node root = doc.child("ISO15745Profile");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.attribute("xmlns").value(),
                 "http://www.profibus.com/GSDML/2003/11/DeviceProfile");
    EXPECT_STREQ(root.attribute("xsi:schemaLocation").value(),
                 "http://www.profibus.com/GSDML/2003/11/DeviceProfile "
                 "..\\xsd\\GSDML-DeviceProfile-V2.25.xsd");
    const pugi::xml_node dap = Find(doc, "//DeviceAccessPointItem");
    EXPECT_STREQ(dap.attribute("RequiredSchemaVersion").value(), "V2.25");
    // ImplementationType keeps the station name's case, while DNS_CompatibleName is the lowercase
    // form.
    EXPECT_STREQ(dap.attribute("ImplementationType").value(), "Plant-1");
    EXPECT_STREQ(dap.attribute("DNS_CompatibleName").value(), "plant-1");
    // The document's Input length is 200 from NB_OUT and its Output length is 100 from NB_IN,
    // following the crossing shown above.
    EXPECT_STREQ(Find(doc, "//Input/DataItem").attribute("Length").value(), "200");
    EXPECT_STREQ(Find(doc, "//Output/DataItem").attribute("Length").value(), "100");

    // Every TextId the document uses has its entry in the external text list.
    std::set<std::string> defined;
    for (pugi::xpath_node text_node : doc.select_nodes("//ExternalTextList//Text"))
        defined.insert(text_node.node().attribute("TextId").value());
    // The set drops duplicates, so a repeated TextId would show up here as a count below 40.
    EXPECT_EQ(defined.size(), 40u);
    std::size_t referenced = 0;
    // Every element carrying TextId counts as a reference except the Text definitions themselves.
    for (pugi::xpath_node node : doc.select_nodes("//*[@TextId]")) {
        if (std::string(node.node().name()) == "Text")
            continue;
        ++referenced;
        EXPECT_TRUE(defined.count(node.node().attribute("TextId").value()))
            << node.node().attribute("TextId").value();
    }
    EXPECT_GT(referenced, 25u);
    // The targets of the references exist too.
    EXPECT_TRUE(Find(doc, "//ValueItem[@ID='IDV_reaction_to_cpu_stop']"));
    EXPECT_TRUE(Find(doc, "//ModuleItem[@ID='IDM_1']"));
}

// The whole document, byte for byte, against the one checked in (reviewed when it was made).
// GX_UPDATE_GOLDEN=1 writes the current output there instead, for a deliberate change.
TEST(GsdmlDocument, WholeDocumentAsCheckedIn) {
    const std::string text = Document(Inputs("<PROFINET_NB_IN>100</PROFINET_NB_IN>"
                                             "<PROFINET_NB_OUT>200</PROFINET_NB_OUT>"
                                             "<PROFINET_NAME_STA>Plant-1</PROFINET_NAME_STA>"));
    const std::filesystem::path golden =
        std::filesystem::path(GX_TEST_DATA_DIR) / "gsdml" / "plant-1-in100-out200.xml";
    // With GX_UPDATE_GOLDEN starting with '1', the stored file is rewritten first, so the
    // comparison below then passes by construction.
    if (const char *update = std::getenv("GX_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(gx::Write_File_Atomic(golden, text).ok());
    }
    const auto expected = gx::Read_File_Bytes(golden);
    ASSERT_TRUE(expected.ok()) << golden;
    EXPECT_EQ(text, *expected);
}

TEST(GsdmlDocument, StationNameThatNoToolAcceptsIsRefused) {
    // Loads the default text table so Text(1275) below resolves to the message the generator
    // prefixes.
    gx::Texts().Fill_Default_Texts();
    gx::GsdmlInputs inputs;
    // Quote, ampersand and angle brackets are characters that this station name cannot carry into
    // the document.
    inputs.station_name = "plant\"&<1>";
    const auto document = gx::Gsdml_Document(inputs);
    ASSERT_FALSE(document);
    EXPECT_EQ(document.error(), gx::Text(1275) + "plant\"&<1>");
}

TEST(GsdmlFile, WrittenFromTheSavedParameterDocument) {
    const gx::test::TempDir dir("gx_gsdml");
    // Only NB_OUT is given, so the file should hold input length 7 and the default station name,
    // lowercased as serial.
    std::ofstream(dir / "ParGen.xml") << "<Par_Gen><PROFINET_NB_OUT>7</PROFINET_NB_OUT></Par_Gen>";
    ASSERT_TRUE(gx::Write_Gsdml_File(dir / "ParGen.xml", dir / "out.xml"));
    const auto bytes = gx::Read_File_Bytes(dir / "out.xml");
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("Length=\"7\" TextId=\"IDT_Input_1\""), std::string::npos);
    EXPECT_NE(bytes->find("DNS_CompatibleName=\"serial\""), std::string::npos);

    // A missing parameter document: every default.
    ASSERT_TRUE(gx::Write_Gsdml_File(dir / "none.xml", dir / "defaults.xml"));
    // A parameter file that does not exist still succeeds, and the output must equal the document
    // built from default-constructed inputs.
    EXPECT_EQ(*gx::Read_File_Bytes(dir / "defaults.xml"), *gx::Gsdml_Document({}));
}

} // namespace
