/*
 * Checks the settings document. Read_Settings_Text turns XML text into a Settings and falls back
 * to the default of each key it cannot use, while still keeping the keys it could read.
 * Settings_Xml writes one fixed document that the reader takes back unchanged. The reading cases
 * run as one parameterized test, and each is reported by its name.
 */
#include "project/settings.h"

#include <gtest/gtest.h>

namespace {

// A value-initialized Settings is the expected result whenever no key can be taken from the
// document.
gx::Settings Defaults() { return gx::Settings{}; }

struct SettingsCase {
    const char *name;
    const char *xml;
    gx::Settings expected;
};

// Builds an expectation as the defaults with only the listed fields changed, so each case states
// only what its document should set.
gx::Settings With(std::function<void(gx::Settings &)> change) {
    gx::Settings s;
    change(s);
    return s;
}

// Lets gtest report a failing case by its name instead of dumping its raw bytes.
void PrintTo(const SettingsCase &c, std::ostream *os) { *os << c.name; }

class ReadSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ReadSettingsTest, EachKeyFallsBackAlone) {
    EXPECT_EQ(gx::Read_Settings_Text(GetParam().xml), GetParam().expected) << GetParam().name;
}

// Each flag counts only when its text is exactly 1, so true, a leading or trailing blank and 01
// all stay false. Texts keep their blanks, and an empty element gives an empty text. The root's
// name is not checked, as the case rooted at X shows. A key holding an element, a leading
// declaration, a malformed document, an empty one and a binary one all give the defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSettingsTest,
    ::testing::Values(
        SettingsCase{"full",
                     "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj>"
                     "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                     "<lastlang><language>Italiano</language></lastlang>"
                     "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
                     "<enable_jump_field_tables>1</enable_jump_field_tables>"
                     "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>",
                     gx::Settings{"Plant1", "10.0.0.7", "Italiano", true, true, true, true}},
        SettingsCase{"no lastinternet",
                     "<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
                     "<lastlang><language>Deutsch</language></lastlang></Conf_Settings>",
                     With([](gx::Settings &s) { s.Conf_Name = "P"; s.Language = "Deutsch"; })},
        SettingsCase{"only enable_update",
                     "<Conf_Settings><lastinternet><enable_update>1</enable_update></lastinternet></Conf_Settings>",
                     With([](gx::Settings &s) { s.Enable_Update = true; })},
        SettingsCase{"flags read exactly",
                     "<Conf_Settings><lastinternet><enable_internet>true</enable_internet>"
                     "<enable_update> 1</enable_update><enable_jump_field_tables>1 </enable_jump_field_tables>"
                     "<Double_Click_Auto_Size>01</Double_Click_Auto_Size></lastinternet></Conf_Settings>",
                     Defaults()},
        SettingsCase{"texts as stored", "<X><lastproj><projectname> a b </projectname></lastproj>"
                     "<lastipadd><ipaddress></ipaddress></lastipadd></X>",
                     With([](gx::Settings &s) { s.Conf_Name = " a b "; s.Last_IP_Address = ""; })},
        SettingsCase{"key holding elements", "<C><lastproj><projectname><x/></projectname></lastproj></C>",
                     Defaults()},
        SettingsCase{"declaration first", "<?xml version=\"1.0\"?><Conf_Settings><lastlang><language>X</language></lastlang></Conf_Settings>",
                     Defaults()},
        SettingsCase{"malformed", "<Conf_Settings><lastlang><language>X</lastlang>", Defaults()},
        SettingsCase{"empty", "", Defaults()},
        SettingsCase{"binary", "\x01\x02\xff\xfe garbage", Defaults()}));

TEST(SaveSettingsTest, WritesTheExactDocument) {
    // The brace list holds name, address, language and then the four flags, in the order the
    // expected document shows. The empty name is written as a self-closing element, and each flag
    // as 0 or 1.
    const gx::Settings s{"", "192.168.2.205", "English", false, true, false, true};
    EXPECT_EQ(gx::Settings_Xml(s),
              "<Conf_Settings><lastproj><projectname/></lastproj>"
              "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
              "<lastlang><language>English</language></lastlang>"
              "<lastinternet><enable_internet>0</enable_internet><enable_update>1</enable_update>"
              "<enable_jump_field_tables>0</enable_jump_field_tables>"
              "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
}

TEST(SaveSettingsTest, RoundTripsEveryField) {
    // Non-ASCII bytes and the characters <, & and > in the name must survive the write and the
    // read back. The literal is split so that the hex escape does not take in the letters after
    // it.
    const gx::Settings s{"Pl\xC3\xA4nt <&>", "1.2.3.4", "Fran\xC3\xA7" "ais", true, false, true, false};
    EXPECT_EQ(gx::Read_Settings_Text(gx::Settings_Xml(s)), s);
}

} // namespace
