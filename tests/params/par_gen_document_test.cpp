/*
 * Tests reading and writing the ParGen.xml document that holds a ParameterSet. Read_ParGen gives
 * the set or an error, and Load_ParGen gives a set, the defaults when the file cannot be read.
 * Save_ParGen writes the fields in field-table order followed by a version comment, and
 * Read_ParGen_Values gives a raw integer view with a source state. Read_ParGen and Save_ParGen
 * also take a model code, and the elements that model does not edit survive its save. The fixture
 * writes exact bytes, and Load_Body wraps a body the way a saved document looks.
 */
#include "params/par_gen_document.h"
#include "params/parameter_set.h"

#include "common/file_io.h"
#include "common/xml_doc.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gx::ParameterSet;

class ParGenDocumentTest : public ::testing::Test {
protected:
    // Binary mode keeps the bytes exact, so tests control every prefix and comment around the
    // root.
    void Write(const std::string &text) {
        std::ofstream out(m_path, std::ios::binary);
        out << text;
    }
    // Only called after a write or save has made the file; returns its bytes for exact comparison.
    std::string Read() const { return *gx::Read_File_Bytes(m_path); }
    // A read error fails the calling test and yields the defaults, so the remaining checks still
    // run.
    ParameterSet Load_Body(const std::string &body) {
        Write("<Par_Gen>" + body + "</Par_Gen><!--SW_VERSION = 1.001-->");
        auto loaded = gx::Read_ParGen(m_path);
        EXPECT_TRUE(loaded);
        return loaded ? *loaded : ParameterSet{};
    }

    // m_path is declared after m_dir, so the directory is initialised before the path is built
    // from it.
    const gx::test::TempDir m_dir{"gx_pargen"};
    const fs::path m_path = m_dir / "ParGen.xml";
};

TEST_F(ParGenDocumentTest, NewConfigurationLoadsTheDefaults) {
    // No file counts as a new configuration: the read succeeds with the defaults rather than
    // failing.
    auto loaded = gx::Read_ParGen(m_path); // no file
    ASSERT_TRUE(loaded);
    const ParameterSet &p = *loaded;
    EXPECT_EQ(p.Eth_Conn_Device_Name, "");
    EXPECT_FALSE(p.Eth_Conn_DHCP_Cable);
    EXPECT_FALSE(p.Eth_Conn_DHCP_WiFi);
    EXPECT_FALSE(p.Eth_Conn_Enable_DNS);
    // Every value, numbers and octets included, is held as text; each DNS octet defaults to 8.
    EXPECT_EQ(p.Eth_Conn_Primary_DNS, (gx::Octets{"8", "8", "8", "8"}));
    EXPECT_EQ(p.Eth_Conn_Secondary_DNS, (gx::Octets{"8", "8", "8", "8"}));
    EXPECT_EQ(p.OPC_UA_Server_IP, (gx::Octets{"192", "168", "0", "10"}));
    EXPECT_EQ(p.OPC_UA_Server_SM, (gx::Octets{"255", "255", "255", "0"}));
    EXPECT_EQ(p.OPC_UA_Server_GAT, (gx::Octets{"192", "168", "0", "1"}));
    EXPECT_FALSE(p.OPC_UA_Server_EN_GAT);
    EXPECT_EQ(p.OPC_UA_Server_Port, "4840");
    EXPECT_EQ(p.EtherNetIP_IP, (gx::Octets{"192", "168", "0", "5"}));
    EXPECT_EQ(p.EtherNetIP_SM, (gx::Octets{"255", "255", "255", "0"}));
    EXPECT_EQ(p.EtherNetIP_GAT, (gx::Octets{"192", "168", "0", "1"}));
    EXPECT_FALSE(p.EtherNetIP_EN_GAT);
    EXPECT_EQ(p.EtherNetIP_NB_Input, "496");
    EXPECT_EQ(p.EtherNetIP_NB_Output, "496");
    EXPECT_EQ(p.NTP_Server_URL, "");
    // The poll time defaults to empty, which the data check rejects.
    EXPECT_EQ(p.NTP_Poll_Time, "");
    // A document whose root is empty, and one whose first node is not the root, give the same.
    EXPECT_EQ(Load_Body(""), ParameterSet{});
    // These documents go through Load_ParGen, so whether they read as defaults or fall back to
    // them, the port 1 in each root never reaches the set.
    Write("<?xml version=\"1.0\"?><Par_Gen><OPC_UA_Server_Port>1</OPC_UA_Server_Port></Par_Gen>");
    EXPECT_EQ(gx::Load_ParGen(m_path), ParameterSet{});
    Write("<!--x--><Par_Gen><OPC_UA_Server_Port>1</OPC_UA_Server_Port></Par_Gen>");
    EXPECT_EQ(gx::Load_ParGen(m_path), ParameterSet{});
    Write("<?editor x?><Par_Gen><OPC_UA_Server_Port>1</OPC_UA_Server_Port></Par_Gen>");
    EXPECT_EQ(gx::Load_ParGen(m_path), ParameterSet{});
    // A value with a comment or an instruction beside its text is no value: the default.
    Write("<Par_Gen><OPC_UA_Server_Port>1<!--x--></OPC_UA_Server_Port>"
          "<NTP_Poll_Time><?x?>60</NTP_Poll_Time></Par_Gen>");
    EXPECT_EQ(gx::Load_ParGen(m_path), ParameterSet{});
}

// The exact bytes show no declaration or whitespace, flags as 1 and 0, an empty value as a
// self-closed element, the typed 010 unchanged and the version comment after the root.
TEST_F(ParGenDocumentTest, SaveWritesTheFortyThreeElementsInOrderThenTheComment) {
    ParameterSet p;
    p.Eth_Conn_Device_Name = "gw-1";
    p.Eth_Conn_DHCP_Cable = true;
    p.OPC_UA_Server_IP[3] = "010";
    p.NTP_Poll_Time = "60";
    ASSERT_TRUE(gx::Save_ParGen(p, m_path));
    const std::string expected =
        "<Par_Gen><Eth_Conn_Device_Name>gw-1</Eth_Conn_Device_Name>"
        "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable><Eth_Conn_DHCP_WiFi>0</Eth_Conn_DHCP_WiFi>"
        "<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS>"
        "<Eth_Conn_Primary_DNS1>8</Eth_Conn_Primary_DNS1>"
        "<Eth_Conn_Primary_DNS2>8</Eth_Conn_Primary_DNS2>"
        "<Eth_Conn_Primary_DNS3>8</Eth_Conn_Primary_DNS3>"
        "<Eth_Conn_Primary_DNS4>8</Eth_Conn_Primary_DNS4>"
        "<Eth_Conn_Secondary_DNS1>8</Eth_Conn_Secondary_DNS1>"
        "<Eth_Conn_Secondary_DNS2>8</Eth_Conn_Secondary_DNS2>"
        "<Eth_Conn_Secondary_DNS3>8</Eth_Conn_Secondary_DNS3>"
        "<Eth_Conn_Secondary_DNS4>8</Eth_Conn_Secondary_DNS4>"
        "<OPC_UA_Server_IP1>192</OPC_UA_Server_IP1><OPC_UA_Server_IP2>168</OPC_UA_Server_IP2>"
        "<OPC_UA_Server_IP3>0</OPC_UA_Server_IP3><OPC_UA_Server_IP4>010</OPC_UA_Server_IP4>"
        "<OPC_UA_Server_SM1>255</OPC_UA_Server_SM1><OPC_UA_Server_SM2>255</OPC_UA_Server_SM2>"
        "<OPC_UA_Server_SM3>255</OPC_UA_Server_SM3><OPC_UA_Server_SM4>0</OPC_UA_Server_SM4>"
        "<OPC_UA_Server_GAT1>192</OPC_UA_Server_GAT1>"
        "<OPC_UA_Server_GAT2>168</OPC_UA_Server_GAT2>"
        "<OPC_UA_Server_GAT3>0</OPC_UA_Server_GAT3><OPC_UA_Server_GAT4>1</OPC_UA_Server_GAT4>"
        "<OPC_UA_Server_EN_GAT>0</OPC_UA_Server_EN_GAT>"
        "<OPC_UA_Server_Port>4840</OPC_UA_Server_Port>"
        "<EtherNetIP_IP1>192</EtherNetIP_IP1><EtherNetIP_IP2>168</EtherNetIP_IP2>"
        "<EtherNetIP_IP3>0</EtherNetIP_IP3><EtherNetIP_IP4>5</EtherNetIP_IP4>"
        "<EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>255</EtherNetIP_SM2>"
        "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>0</EtherNetIP_SM4>"
        "<EtherNetIP_GAT1>192</EtherNetIP_GAT1><EtherNetIP_GAT2>168</EtherNetIP_GAT2>"
        "<EtherNetIP_GAT3>0</EtherNetIP_GAT3><EtherNetIP_GAT4>1</EtherNetIP_GAT4>"
        "<EtherNetIP_EN_GAT>0</EtherNetIP_EN_GAT>"
        "<EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>496</EtherNetIP_NB_Output>"
        "<NTP_Server_URL/><NTP_Poll_Time>60</NTP_Poll_Time></Par_Gen>"
        "<!--SW_VERSION = 1.001-->";
    EXPECT_EQ(Read(), expected);

    // Element names and order against the field table, read back through the DOM.
    auto doc = gx::Load_Xml_File(m_path);
    // The DOM pass checks element names against Param_Fields position by position, so the table
    // alone sets the order. The set must then read back equal.
    ASSERT_TRUE(doc);
    const auto root = gx::Document_Root(**doc);
    std::vector<std::string> names;
    for (auto child = root.first_child(); child; child = child.next_sibling())
        names.emplace_back(child.name());
    ASSERT_EQ(names.size(), gx::kParamCount);
    for (std::size_t k = 0; k < gx::kParamCount; ++k)
        EXPECT_EQ(names[k], gx::Param_Fields()[k].key);
    EXPECT_EQ(gx::Read_ParGen(m_path).value(), p);
}

// Only the exact text 1 ticks a flag. The texts true and 0, padding, a leading zero and an empty
// value all leave it clear, for the DHCP and gateway flags alike.
TEST_F(ParGenDocumentTest, FlagsAreSetOnlyByExactlyOne) {
    struct Case {
        const char *text;
        bool ticked;
    };
    for (const Case c : {Case{"1", true}, Case{"true", false}, Case{" 1", false}, Case{"01", false},
                         Case{"", false}, Case{"0", false}}) {
        const std::string t = c.text;
        const ParameterSet p =
            Load_Body("<Eth_Conn_DHCP_Cable>" + t + "</Eth_Conn_DHCP_Cable><EtherNetIP_EN_GAT>" +
                      t + "</EtherNetIP_EN_GAT>");
        EXPECT_EQ(p.Eth_Conn_DHCP_Cable, c.ticked) << "'" << t << "'";
        EXPECT_EQ(p.EtherNetIP_EN_GAT, c.ticked) << "'" << t << "'";
    }
}

// A stored Wi-Fi DHCP flag of 1 still reads as false, and a save writes it as 0.
TEST_F(ParGenDocumentTest, WiFiDhcpIsIgnoredAndSavedAsZero) {
    ParameterSet p = Load_Body("<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>");
    EXPECT_FALSE(p.Eth_Conn_DHCP_WiFi);
    ASSERT_TRUE(gx::Save_ParGen(p, m_path));
    EXPECT_NE(Read().find("<Eth_Conn_DHCP_WiFi>0</Eth_Conn_DHCP_WiFi>"), std::string::npos);
}

// Older OPC_UA_Server_DNS keys override the primary DNS octets they name: DNS1 goes from 1 to 2,
// DNS4 becomes 44 and the others keep 8. OPC_UA_Server_EN_DNS overrides the enable flag the same
// way, and a save writes only the current keys.
TEST_F(ParGenDocumentTest, OlderDnsKeysReplaceTheDnsValues) {
    ParameterSet p = Load_Body("<Eth_Conn_Primary_DNS1>1</Eth_Conn_Primary_DNS1>"
                               "<OPC_UA_Server_DNS1>2</OPC_UA_Server_DNS1>"
                               "<OPC_UA_Server_DNS4>44</OPC_UA_Server_DNS4>"
                               "<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS>"
                               "<OPC_UA_Server_EN_DNS>1</OPC_UA_Server_EN_DNS>");
    EXPECT_EQ(p.Eth_Conn_Primary_DNS, (gx::Octets{"2", "8", "8", "44"}));
    EXPECT_TRUE(p.Eth_Conn_Enable_DNS);
    ASSERT_TRUE(gx::Save_ParGen(p, m_path));
    const std::string saved = Read();
    EXPECT_NE(saved.find("<Eth_Conn_Primary_DNS1>2</Eth_Conn_Primary_DNS1>"), std::string::npos);
    EXPECT_EQ(saved.find("OPC_UA_Server_DNS"), std::string::npos);
    EXPECT_EQ(saved.find("OPC_UA_Server_EN_DNS"), std::string::npos);

    // An older enable flag holding anything but "1" clears the box.
    p = Load_Body("<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>"
                  "<OPC_UA_Server_EN_DNS>yes</OPC_UA_Server_EN_DNS>");
    EXPECT_FALSE(p.Eth_Conn_Enable_DNS);
}

// A save keeps what the running model does not edit: another model of the family that opened
// a GX114 configuration writes its own keys and leaves the EtherNet/IP keys, and a key this
// program does not know, as they stand; the next GX114 save reads them back.
TEST_F(ParGenDocumentTest, ASaveKeepsTheKeysItsModelDoesNotEdit) {
    // The body holds an unknown element with an attribute and a child and an older DNS key, and
    // the file has no version comment after the root.
    const std::string body = "<EtherNetIP_IP1>10</EtherNetIP_IP1>"
                             "<EtherNetIP_NB_Input>100</EtherNetIP_NB_Input>"
                             "<NTP_Poll_Time>60</NTP_Poll_Time>"
                             "<Newer_Key a=\"1\">x<b/></Newer_Key>"
                             "<OPC_UA_Server_DNS1>2</OPC_UA_Server_DNS1>";
    Write("<Par_Gen>" + body + "</Par_Gen>");
    std::set<std::string> gx107;
    for (const gx::RowValue &key : gx::Model_Document_Keys("GX107"))
        gx107.insert(key.key);
    ASSERT_FALSE(gx107.contains("EtherNetIP_NB_Input")); // the case this test is about

    // Read and saved as GX107: the EtherNet/IP elements it does not edit and the unknown element
    // are written back as they stood.
    const ParameterSet other = *gx::Read_ParGen(m_path, "GX107");
    ASSERT_TRUE(gx::Save_ParGen(other, m_path, "GX107"));
    const std::string saved = Read();
    for (const char *kept : {"<EtherNetIP_IP1>10</EtherNetIP_IP1>",
                             "<EtherNetIP_NB_Input>100</EtherNetIP_NB_Input>",
                             "<Newer_Key a=\"1\">x<b/></Newer_Key>"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << '\n' << saved;
    // The older DNS key is in today's values: written as those, not kept beside them.
    EXPECT_EQ(saved.find("OPC_UA_Server_DNS1"), std::string::npos) << saved;
    // The version comment is added even though the file had none.
    EXPECT_TRUE(saved.ends_with("</Par_Gen><!--SW_VERSION = 1.001-->")) << saved;

    const ParameterSet gx114 = *gx::Read_ParGen(m_path);
    EXPECT_EQ(gx114.EtherNetIP_NB_Input, "100");
    // The poll time is the GX107 value if that model edits it, else the 60 left in the file.
    EXPECT_EQ(gx114.NTP_Poll_Time, gx107.contains("NTP_Poll_Time") ? other.NTP_Poll_Time : "60");
    // A save of the model that edits every key writes each once.
    ASSERT_TRUE(gx::Save_ParGen(gx114, m_path));
    const std::string again = Read();
    // find and rfind meet only when the element occurs once, so the kept copy is not written
    // beside the edited one.
    EXPECT_EQ(again.find("<EtherNetIP_NB_Input>"), again.rfind("<EtherNetIP_NB_Input>"));
    EXPECT_NE(again.find("<Newer_Key a=\"1\">x<b/></Newer_Key>"), std::string::npos);
}

TEST_F(ParGenDocumentTest, ValuesAreKeptAsTyped) {
    // Edge cases: an empty element, a leading zero, padded hex, a non-number, multi-byte and
    // escaped text, an element holding a child, a repeated name, a lower-case name and a key
    // outside the table.
    const ParameterSet p =
        Load_Body("<OPC_UA_Server_IP4/>"
                  "<OPC_UA_Server_IP1>010</OPC_UA_Server_IP1>"
                  "<OPC_UA_Server_Port> 0x12E8 </OPC_UA_Server_Port>"
                  "<EtherNetIP_NB_Input>abc</EtherNetIP_NB_Input>"
                  "<Eth_Conn_Device_Name>Hall \xC3\xA8 &lt;2&gt;</Eth_Conn_Device_Name>"
                  "<EtherNetIP_IP2><x>1</x></EtherNetIP_IP2>"
                  "<EtherNetIP_IP3>7</EtherNetIP_IP3>"
                  "<EtherNetIP_IP3>8</EtherNetIP_IP3>"
                  "<opc_ua_server_sm1>1</opc_ua_server_sm1>"
                  "<EtherNetIP_PORT>44818</EtherNetIP_PORT>");
    EXPECT_EQ(p.OPC_UA_Server_IP[3], "");    // empty element: empty, not the default 10
    EXPECT_EQ(p.OPC_UA_Server_IP[0], "010"); // no normalisation
    EXPECT_EQ(p.OPC_UA_Server_Port, " 0x12E8 ");
    EXPECT_EQ(p.EtherNetIP_NB_Input, "abc");
    EXPECT_EQ(p.Eth_Conn_Device_Name, "Hall \xC3\xA8 <2>");
    EXPECT_EQ(p.EtherNetIP_IP[1], "168");    // not a single text: missing, default
    EXPECT_EQ(p.EtherNetIP_IP[2], "7");      // the first element of a name counts
    EXPECT_EQ(p.OPC_UA_Server_SM[0], "255"); // names are case-sensitive

    ASSERT_TRUE(gx::Save_ParGen(p, m_path));
    const std::string saved = Read();
    EXPECT_NE(saved.find("<OPC_UA_Server_IP4/>"), std::string::npos);
    EXPECT_NE(saved.find("<OPC_UA_Server_IP1>010</OPC_UA_Server_IP1>"), std::string::npos);
    EXPECT_NE(saved.find("Hall \xC3\xA8 &lt;2&gt;"), std::string::npos);
    // The model's keys are written once, from the values; the elements it does not edit stay as
    // they stand (the compiler reads EtherNetIP_PORT: dropping it would change the image).
    EXPECT_EQ(saved.find("<x>"), std::string::npos);
    // The repeated EtherNetIP_IP3 is dropped: the key is written once, from the value 7 taken from
    // its first element.
    EXPECT_EQ(saved.find("<EtherNetIP_IP3>8</EtherNetIP_IP3>"), std::string::npos);
    for (const char *kept :
         {"<EtherNetIP_PORT>44818</EtherNetIP_PORT>", "<opc_ua_server_sm1>1</opc_ua_server_sm1>"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    // The saved file reads back equal to p, so an empty value and the untouched elements survive
    // the round trip.
    EXPECT_EQ(gx::Read_ParGen(m_path).value(), p);

    // The raw reader gives the compiler its own view: "010" reads as 10.
    const auto values = gx::Read_ParGen_Values(m_path);
    EXPECT_EQ(values.source, gx::ParGenSource::Loaded);
    // integer() reads 010 as 10 and returns the given default for an empty element, as 99 here.
    // EtherNetIP_PORT has no field yet reads 44818 from the kept element.
    EXPECT_EQ(values.integer("OPC_UA_Server_IP1", 0), 10);
    EXPECT_EQ(values.integer("OPC_UA_Server_IP4", 99), 99);
    EXPECT_EQ(values.integer("EtherNetIP_PORT", 2000), 44818);
}

// A root left open is a read error naming the file; Load_ParGen then gives the defaults and the
// raw reader reports Unreadable.
TEST_F(ParGenDocumentTest, UnreadableFilesAreReportedAndGiveTheDefaults) {
    Write("<Par_Gen><OPC_UA_Server_Port>1</OPC_UA_Server_Port>");
    auto loaded = gx::Read_ParGen(m_path);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("ParGen.xml"), std::string::npos);
    EXPECT_EQ(gx::Load_ParGen(m_path), ParameterSet{});
    EXPECT_EQ(gx::Read_ParGen_Values(m_path).source, gx::ParGenSource::Unreadable);

    fs::remove(m_path);
    // A directory at the path also fails to read, while a path with nothing at it reports Missing,
    // not Unreadable.
    fs::create_directory(m_path); // a folder where the file should be
    EXPECT_FALSE(gx::Read_ParGen(m_path));
    EXPECT_EQ(gx::Read_ParGen_Values(m_dir / "none.xml").source, gx::ParGenSource::Missing);
}

TEST_F(ParGenDocumentTest, FailedSaveNamesThePathAndKeepsTheOldFile) {
    Write("<Par_Gen><NTP_Poll_Time>5</NTP_Poll_Time></Par_Gen>");
    const fs::path missing_dir = m_dir / "gone" / "ParGen.xml";
    // A save into a directory that does not exist fails with an error naming it, as does a save to
    // an empty path, and the earlier file still reads its poll time 5.
    const gx::Status status = gx::Save_ParGen(ParameterSet{}, missing_dir);
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("gone"), std::string::npos) << status.error();
    EXPECT_FALSE(gx::Save_ParGen(ParameterSet{}, fs::path()));
    EXPECT_EQ(gx::Load_ParGen(m_path).NTP_Poll_Time, "5");
}

TEST(ParamFieldsTest, TableMatchesTheRecord) {
    // Every field reaches a distinct value of the record, and defaults agree with the record.
    const ParameterSet defaults;
    // marked must give each field its own member. Flags are checked clear and then set, and texts
    // are checked unmarked and then set to # and the key, so two fields sharing a member would
    // fail.
    ParameterSet marked;
    int flags = 0;
    for (const gx::ParamField &field : gx::Param_Fields()) {
        EXPECT_EQ(gx::Document_Text(defaults, field), field.default_text) << field.key;
        EXPECT_EQ(gx::Find_Param_Field(field.key), &field);
        if (bool *flag = gx::Flag_Value(marked, field)) {
            EXPECT_FALSE(*flag) << field.key;
            *flag = true;
            ++flags;
        } else {
            std::string *text = gx::Text_Value(marked, field);
            ASSERT_NE(text, nullptr) << field.key;
            EXPECT_NE(*text, std::string("#") + std::string(field.key)) << "shared value";
            *text = std::string("#") + std::string(field.key);
        }
    }
    // Five fields are flags; all the others reach text members.
    EXPECT_EQ(flags, 5);
    // A second pass shows that no later write overwrote an earlier field's text.
    for (const gx::ParamField &field : gx::Param_Fields()) {
        if (const std::string *text = gx::Text_Value(marked, field)) {
            EXPECT_EQ(*text, std::string("#") + std::string(field.key));
        }
    }
    // EtherNetIP_PORT is kept in documents and read by Read_ParGen_Values, but it is not a field.
    EXPECT_EQ(gx::Find_Param_Field("EtherNetIP_PORT"), nullptr);
}

} // namespace
