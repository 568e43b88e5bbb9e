/*
 * Tests the version check against the current version "1.001". It covers how an answer text
 * becomes a version number, which answers announce a newer release, and the URLs built for the
 * version query and the download and home pages.
 */
#include "app/version_check.h"

#include <gtest/gtest.h>

namespace {

TEST(ConvVersionTest, ReadsOneDigitPointThreeDigits) {
    // Each readable case has one digit, a point or comma, then three digits, read as one number. A
    // fourth digit is ignored, while two leading digits or a short tail give -1.
    const std::pair<const char *, int> cases[] = {
        {"VER. 1.002", 1002}, {"1.001", 1001}, {"VER. 10.01", -1}, {"VER. 0.000", 0},
        {"  VER.   2.345  ", -1}, // a leading blank: the rest is "VER.   2.345"
        {"X 9.999", 9999}, {"1.00", -1}, {"", -1}, {"VER. 1,002", 1002}, {"VER. a.bcd", -1},
        {"Not found", -1}, {"VER. 1.0025", 1002},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(gx::Conv_Version(text), expected) << '"' << text << '"';
}

TEST(VersionAnswerTest, AnnouncesOnlyANewerReadableVersion) {
    // Against 1.001, only a readable and strictly greater version announces. Case and a trailing
    // line break do not matter.
    const std::pair<const char *, bool> cases[] = {
        {"VER. 1.002", true},     {"VER. 1.001", false}, {"VER. 1.000", false},
        {"VER. 0.000", false},    {" ver. 0.000 ", false}, {"Not found", false},
        {"", false},              {"   ", false},        {"ver. 2.000\r\n", true},
        {"VER. 10.01", false},
    };
    for (const auto &[answer, expected] : cases)
        EXPECT_EQ(gx::Answer_Announces_Newer(answer, "1.001"), expected) << '"' << answer << '"';
}

// The page URLs are checked only at their ends, so the host in front of them is free.
TEST(VersionUrlTest, QueryAndPages) {
    EXPECT_EQ(gx::Version_Query_Url("127.0.0.1:8080", "SWGX114"),
              "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=SWGX114");
    EXPECT_TRUE(gx::Download_Page_Url("HDGX114").ends_with("/Home/download/download.asp#HDGX114"));
    EXPECT_TRUE(gx::Home_Page_Url("SWGX114").ends_with("/HOME/default.asp?frompg=SWGX114"));
}

} // namespace
