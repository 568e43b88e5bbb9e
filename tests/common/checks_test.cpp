/*
 * Exercises the text checks and converters from common/checks.h: KNX group and individual
 * addresses, IPv4 addresses with and without a port, object identifiers, security level names and
 * decimal numbers. Each parameterized suite pairs a plain case struct with one TEST_P body. The
 * body calls the function under test, compares every result field with the case and prints the
 * input when a check fails. The cases share no state, so they can run in any order.
 */
#include "common/checks.h"

#include <gtest/gtest.h>

#include <string>

namespace gx {
namespace {

// ---- KNX addresses -------------------------------------------------------------------------

struct KnxCase {
    const char *text;
    bool group;
    bool allow_zero;
    // Check_KNX_Address returns 0 for an accepted address and 1 for a refused one; no other code
    // is expected here.
    int expected;
};

class KnxAddressTest : public ::testing::TestWithParam<KnxCase> {};

TEST_P(KnxAddressTest, GivesExpectedCode) {
    const KnxCase &c = GetParam();
    EXPECT_EQ(Check_KNX_Address(c.text, c.group, c.allow_zero), c.expected)
        << '"' << c.text << "\" group=" << c.group << " allow_zero=" << c.allow_zero;
}

// Group addresses have three levels with ranges 0-31, 0-7 and 0-255, two levels with the second up
// to 2047, or one number up to 65535. Blanks around parts are accepted. A group address that is
// all zero is refused in every form, even with allow_zero set.
INSTANTIATE_TEST_SUITE_P(Cases, KnxAddressTest,
                         ::testing::Values(
                             // group addresses
                             KnxCase{"1/2/3", true, true, 0}, KnxCase{"0/0/0", true, true, 1},
                             KnxCase{"31/7/255", true, true, 0}, KnxCase{"32/0/1", true, true, 1},
                             KnxCase{"1/8/1", true, true, 1}, KnxCase{"1/1/256", true, true, 1},
                             KnxCase{"0/0/1", true, true, 0}, KnxCase{"1/2047", true, true, 0},
                             KnxCase{"1/2048", true, true, 1}, KnxCase{"0/0", true, true, 1},
                             KnxCase{"0/1", true, true, 0}, KnxCase{" 1 / 2 / 3 ", true, true, 0},
                             KnxCase{"1/2/3/4", true, true, 1}, KnxCase{"1//3", true, true, 1},
                             KnxCase{"1/2/3/", true, true, 1}, KnxCase{"1/2/", true, true, 1},
                             KnxCase{"/1", true, true, 1}, KnxCase{"1/2/3/4/5", true, true, 1},
                             KnxCase{"1.2.3", true, true, 1}, KnxCase{"65535", true, true, 0},
                             KnxCase{"0", true, true, 1}, KnxCase{"65536", true, true, 1},
                             KnxCase{"", true, true, 1}, KnxCase{"a/b/c", true, true, 1},
                             // individual addresses
                             KnxCase{"15.15.255", false, true, 0},
                             KnxCase{"16.1.1", false, true, 1}, KnxCase{"1.16.1", false, true, 1},
                             KnxCase{"1.1.256", false, true, 1}, KnxCase{"0.0.0", false, true, 0},
                             KnxCase{"0.0.0", false, false, 1}, KnxCase{"0.0.1", false, false, 0},
                             KnxCase{"1.2", false, true, 0}, KnxCase{"230.240", false, false, 0},
                             KnxCase{"1.2.3.4", false, true, 1}, KnxCase{"1/2", false, true, 1},
                             KnxCase{"1.1.1.", false, true, 1}, KnxCase{"1.1.", false, true, 1},
                             KnxCase{"65535", false, true, 0}, KnxCase{"0", false, true, 1},
                             KnxCase{"65536", false, true, 1}, KnxCase{"", false, true, 1},
                             KnxCase{"1.x.1", false, true, 1}));

// A text with no characters holds no dot, so it counts as dot-free.
TEST(HasNoDotTest, TellsWhetherTheTextHoldsADot) {
    EXPECT_TRUE(Has_No_Dot("1/2/3"));
    EXPECT_TRUE(Has_No_Dot(""));
    EXPECT_FALSE(Has_No_Dot("1.2.3"));
    EXPECT_FALSE(Has_No_Dot("."));
}

// ---- IPv4 addresses ------------------------------------------------------------------------

struct SplitCase {
    const char *text;
    bool valid;
    // These are the expected parts after trimming. A part the text never reaches is expected to be
    // empty.
    std::array<const char *, 4> parts;
};

class SplitIpTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitIpTest, GivesValidityAndTrimmedParts) {
    const SplitCase &c = GetParam();
    IpParts result = Split_IP_Address(c.text);
    EXPECT_EQ(result.valid, c.valid) << c.text;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(result.parts[i], c.parts[i]) << c.text << " part " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitIpTest,
                         ::testing::Values(SplitCase{"192.168.0.1", true, {"192", "168", "0", "1"}},
                                           SplitCase{" 10.0.0.1 ", true, {"10", "0", "0", "1"}},
                                           SplitCase{"1 . 2 . 3 . 4", true, {"1", "2", "3", "4"}},
                                           SplitCase{
                                               "192.168.0.256", false, {"192", "168", "0", "256"}},
                                           SplitCase{"1.2.3", false, {"1", "2", "", ""}},
                                           SplitCase{"1.2.3.4.5", false, {"1", "2", "3", "4.5"}},
                                           SplitCase{"1.2.3.", false, {"1", "2", "3", ""}},
                                           SplitCase{"a.b.c.d", false, {"a", "b", "c", "d"}},
                                           SplitCase{"-1.0.0.0", false, {"-1", "0", "0", "0"}},
                                           SplitCase{"", false, {"", "", "", ""}}));

// IP_To_Bytes returns true on error. A part out of range, such as 300, is stored as 0, and the
// other three are still converted.
TEST(IpToBytesTest, BadPartGivesZeroAndTheErrorFlagWhileTheOthersAreRead) {
    std::array<std::uint8_t, 4> bytes{9, 9, 9, 9};
    EXPECT_TRUE(IP_To_Bytes("10.0.300.4", bytes));
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{10, 0, 0, 4}));
}

TEST(IpToBytesTest, ValidAddressHasNoError) {
    std::array<std::uint8_t, 4> bytes{};
    EXPECT_FALSE(IP_To_Bytes("192.168.2.205", bytes));
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{192, 168, 2, 205}));
}

// On empty text the error is reported before any byte is written, so the earlier values remain.
TEST(IpToBytesTest, EmptyTextIsAnErrorAndLeavesTheBytes) {
    std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
    EXPECT_TRUE(IP_To_Bytes("", bytes));
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST(IpToBytesTest, MissingAndExtraPartsAreErrors) {
    std::array<std::uint8_t, 4> bytes{};
    // A part whose "." is missing is empty; the fourth part takes all that is left.
    EXPECT_TRUE(IP_To_Bytes("1.2", bytes));
    // With five numbers the fourth part is "4.5". That part is not a byte, so bytes[3] is set to
    // 0.
    EXPECT_TRUE(IP_To_Bytes("1.2.3.4.5", bytes));
    EXPECT_EQ(bytes[3], 0);
}

struct PortCase {
    const char *text;
    bool valid;
    std::array<std::uint8_t, 4> bytes;
    // A port of 0 or 65535 is accepted; 65536 and an empty port are refused.
    std::uint16_t port;
};

class ParseIpPortTest : public ::testing::TestWithParam<PortCase> {};

// On any failure, whether in the address or the port, every result field is expected to be zero.
// No partly read bytes are kept.
TEST_P(ParseIpPortTest, GivesAllOrNothing) {
    const PortCase &c = GetParam();
    IpPort result = Parse_IP_Port(c.text);
    EXPECT_EQ(result.valid, c.valid) << c.text;
    EXPECT_EQ(result.bytes, c.bytes) << c.text;
    EXPECT_EQ(result.port, c.port) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIpPortTest,
    ::testing::Values(PortCase{"192.168.1.10:47808", true, {192, 168, 1, 10}, 47808},
                      PortCase{" 10 . 0 . 0 . 1 : 502 ", true, {10, 0, 0, 1}, 502},
                      PortCase{"10.0.0.1:0", true, {10, 0, 0, 1}, 0},
                      PortCase{"10.0.0.1:65535", true, {10, 0, 0, 1}, 65535},
                      PortCase{"10.0.0.1", false, {0, 0, 0, 0}, 0},
                      PortCase{"10.0.0.1:65536", false, {0, 0, 0, 0}, 0},
                      PortCase{"10.0.0.1:", false, {0, 0, 0, 0}, 0},
                      PortCase{"10.0.256.1:80", false, {0, 0, 0, 0}, 0},
                      PortCase{"10.0.0:80", false, {0, 0, 0, 0}, 0},
                      PortCase{"", false, {0, 0, 0, 0}, 0}));

// ---- Object identifiers and security levels -------------------------------------------------

struct OidCase {
    std::string text;
    // One of the kOid* codes; only the first check that fails is reported.
    int expected;
};

class CheckOidTest : public ::testing::TestWithParam<OidCase> {};

TEST_P(CheckOidTest, GivesTheFirstFailingCode) {
    EXPECT_EQ(Check_OID(GetParam().text), GetParam().expected) << GetParam().text;
}

// These cases fix the order of the checks. Length is checked first: 129 letters give kOidTooLong,
// not kOidBadCharacter. Characters come next: ".a" gives a bad character, not a leading dot.
// Components must fit 4294967295. Leading zeros do not count toward that limit, so
// "1.0004294967295" and a 128-character identifier of zeros pass. Yet 128 ones give
// kOidComponentTooBig.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckOidTest,
    ::testing::Values(OidCase{"1.3.6.1.4.1", kOidValid}, OidCase{"1", kOidValid},
                      OidCase{".1.3", kOidLeadingDot}, OidCase{"1.3.", kOidTrailingDot},
                      OidCase{"1..3", kOidDoubleDot}, OidCase{"1.3.a", kOidBadCharacter},
                      OidCase{".a", kOidBadCharacter}, OidCase{"1 .3", kOidBadCharacter},
                      OidCase{"1.4294967296", kOidComponentTooBig},
                      OidCase{"1.4294967295", kOidValid}, OidCase{"1.0004294967295", kOidValid},
                      OidCase{"1.99999999999999999999999", kOidComponentTooBig},
                      OidCase{std::string(128, '1'), kOidComponentTooBig},
                      OidCase{"1." + std::string(126, '0'), kOidValid},
                      OidCase{std::string(129, '1'), kOidTooLong},
                      OidCase{std::string(129, 'a'), kOidTooLong},
                      // An empty identifier is refused rather than taken as valid.
                      OidCase{"", kOidBadCharacter}));

// Names are trimmed and read without regard to case. "auth priv" gives 3 and "auth nopriv" gives
// 1. A blank or empty text gives -1.
TEST(SecurityLevelCodeTest, MapsTheLevelNames) {
    EXPECT_EQ(Security_Level_Code(" auth priv "), 3);
    EXPECT_EQ(Security_Level_Code("AUTH PRIV"), 3);
    EXPECT_EQ(Security_Level_Code("Auth NoPriv"), 1);
    EXPECT_EQ(Security_Level_Code("NOAUTH NOPRIV"), 0);
    // A name without its blank gives 0, the same code as "noauth nopriv".
    EXPECT_EQ(Security_Level_Code("AUTHPRIV"), 0);
    EXPECT_EQ(Security_Level_Code(""), -1);
    EXPECT_EQ(Security_Level_Code("   "), -1);
}

// ---- Decimal numbers ---------------------------------------------------------------------

TEST(DecimalSeparatorTest, IsCommaOrPoint) {
    // Only the range of the result is checked, since the test does not control which separator is
    // in effect.
    char sep = Decimal_Separator();
    EXPECT_TRUE(sep == ',' || sep == '.') << sep;
}

struct FloatCase {
    const char *text;
    char sep;
    bool ok;
    // This is the value expected on success. Every failing case expects 1.0f, so the test also
    // fixes what is returned then.
    float value;
};

class TextToFloatTest : public ::testing::TestWithParam<FloatCase> {};

// Both "1,5" and "1.5" read as 1.5 whatever separator is passed. The separator argument does not
// restrict which mark is accepted.
TEST_P(TextToFloatTest, ReadsWithEitherSeparator) {
    const FloatCase &c = GetParam();
    FloatRead result = Text_To_Float(c.text, c.sep);
    EXPECT_EQ(result.ok, c.ok) << c.text << " sep " << c.sep;
    EXPECT_FLOAT_EQ(result.value, c.value) << c.text << " sep " << c.sep;
}

// The cases mark the accepted forms. Surrounding blanks, one sign, an exponent, and a bare leading
// or trailing separator are accepted. Refused are a second separator, an inner blank, "inf",
// "nan", hex, "1e", a doubled sign, an empty text, a lone separator, and 1e39, which exceeds the
// largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToFloatTest,
    ::testing::Values(FloatCase{"1,5", ',', true, 1.5f}, FloatCase{"1.5", ',', true, 1.5f},
                      FloatCase{"1,5", '.', true, 1.5f}, FloatCase{"1.5", '.', true, 1.5f},
                      FloatCase{"1,5,2", ',', false, 1.0f}, FloatCase{"1.5.2", '.', false, 1.0f},
                      FloatCase{" -2,25 ", ',', true, -2.25f}, FloatCase{"+3", '.', true, 3.0f},
                      FloatCase{"1,5E3", ',', true, 1500.0f}, FloatCase{"2e-1", '.', true, 0.2f},
                      FloatCase{",5", ',', true, 0.5f}, FloatCase{"7.", '.', true, 7.0f},
                      FloatCase{"", ',', false, 1.0f}, FloatCase{",", ',', false, 1.0f},
                      FloatCase{"abc", ',', false, 1.0f}, FloatCase{"1e", '.', false, 1.0f},
                      FloatCase{"inf", '.', false, 1.0f}, FloatCase{"nan", '.', false, 1.0f},
                      FloatCase{"0x10", '.', false, 1.0f}, FloatCase{"1 000", ',', false, 1.0f},
                      FloatCase{"1e39", '.', false, 1.0f}, FloatCase{"--1", '.', false, 1.0f}));

} // namespace
} // namespace gx
