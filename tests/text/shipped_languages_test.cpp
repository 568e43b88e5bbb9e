#include "text/shipped_languages.h"

#include "common/file_io.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "text/language.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kShippedGerman = "STR0000 = \u00b6Anfang\u00b6\r\n";
const std::string kShippedFlag = "BM shipped flag";

// A shipped folder with two languages, their flags, the default flag and files that are not
// part of a language (left where they are).
class ShippedLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        gx::test::Write_Text(m_shipped / "Deutsch.lng", kShippedGerman);
        gx::test::Write_Text(m_shipped / "Deutsch.bmp", kShippedFlag);
        gx::test::Write_Text(m_shipped / "Deutsch.glossary", "Poll Time = Abfrageintervall\n");
        gx::test::Write_Text(m_shipped / "Fran\u00e7ais.lng", "STR0000 = D\u00e9but\n");
        gx::test::Write_Text(m_shipped / "DefaultFlag.bmp", kShippedFlag);
        gx::test::Write_Text(m_shipped / "README.txt", "notes");
        fs::create_directories(m_shipped / "Old.lng"); // a folder, whatever its name
        fs::create_directories(m_language);
    }

    const gx::test::TempDir m_temp{"gx_shipped"};
    const fs::path m_shipped = m_temp / "data" / "LANGUAGE";
    const fs::path m_language = m_temp / "workspace" / "LANGUAGE";
};

TEST_F(ShippedLanguagesTest, EveryMissingLanguageFileAndFlagIsCopied) {
    const gx::ShippedLanguagesCopy copy = gx::Copy_Missing_Shipped_Languages(m_shipped, m_language);
    EXPECT_TRUE(copy.ok());
    EXPECT_EQ(copy.copied,
              (std::vector<std::string>{"DefaultFlag.bmp", "Deutsch.bmp", "Deutsch.glossary",
                                        "Deutsch.lng", "Fran\u00e7ais.lng"}));
    EXPECT_EQ(gx::test::File_Text(m_language / "Deutsch.glossary"),
              "Poll Time = Abfrageintervall\n");
    EXPECT_EQ(gx::test::File_Text(m_language / "Deutsch.lng"), kShippedGerman);
    EXPECT_EQ(gx::test::File_Text(m_language / "Deutsch.bmp"), kShippedFlag);
    EXPECT_FALSE(fs::exists(m_language / "README.txt"));
    EXPECT_FALSE(fs::exists(m_language / "Old.lng"));
    // No temporary file is left beside the copies.
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(m_language))
        ++entries;
    EXPECT_EQ(entries, 5);

    // The next start finds them all and copies nothing.
    const gx::ShippedLanguagesCopy again =
        gx::Copy_Missing_Shipped_Languages(m_shipped, m_language);
    EXPECT_TRUE(again.ok());
    EXPECT_TRUE(again.copied.empty());
}

// What the workspace holds under a shipped file's name before the start, and whether the
// shipped file is copied. Whatever is there is the user's and stays as it is.
struct PresentCase {
    const char *what;
    std::function<void(const fs::path &target)> make; // null: nothing there
    bool copied;
};

void PrintTo(const PresentCase &c, std::ostream *os) {
    *os << c.what;
}

class ShippedOverUserFileTest : public ShippedLanguagesTest,
                                public ::testing::WithParamInterface<PresentCase> {};

TEST_P(ShippedOverUserFileTest, OnlyAMissingFileIsCopied) {
    const fs::path target = m_language / "Deutsch.lng";
    if (GetParam().make)
        GetParam().make(target);
    const auto before = fs::symlink_status(target).type();
    const std::string bytes_before = fs::is_regular_file(target) ? gx::test::File_Text(target) : "";

    const gx::ShippedLanguagesCopy copy = gx::Copy_Missing_Shipped_Languages(m_shipped, m_language);

    EXPECT_TRUE(copy.ok()) << copy.failures.front();
    const bool copied =
        std::find(copy.copied.begin(), copy.copied.end(), "Deutsch.lng") != copy.copied.end();
    EXPECT_EQ(copied, GetParam().copied);
    if (GetParam().copied) {
        EXPECT_EQ(gx::test::File_Text(target), kShippedGerman);
        return;
    }
    EXPECT_EQ(fs::symlink_status(target).type(), before);
    if (fs::is_regular_file(target)) {
        EXPECT_EQ(gx::test::File_Text(target), bytes_before);
    }
    // The other shipped files are copied all the same.
    EXPECT_EQ(gx::test::File_Text(m_language / "Deutsch.bmp"), kShippedFlag);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedOverUserFileTest,
    ::testing::Values(
        PresentCase{"missing", nullptr, true},
        PresentCase{"the user's own translation",
                    [](const fs::path &t) { gx::test::Write_Text(t, "STR0000 = Beginn\n"); },
                    false},
        PresentCase{"the same bytes as shipped",
                    [](const fs::path &t) { gx::test::Write_Text(t, kShippedGerman); }, false},
        PresentCase{"empty", [](const fs::path &t) { gx::test::Write_Text(t, ""); }, false},
        PresentCase{"truncated in a character",
                    [](const fs::path &t) { gx::test::Write_Text(t, "STR0000 = \xC2"); }, false},
        PresentCase{
            "binary",
            [](const fs::path &t) { gx::test::Write_Text(t, std::string("\0\xFF\x01", 3)); },
            false},
        PresentCase{"read-only",
                    [](const fs::path &t) {
                        gx::test::Write_Text(t, "STR0000 = Beginn\n");
                        fs::permissions(t, fs::perms::owner_read);
                    },
                    false},
        PresentCase{"a folder", [](const fs::path &t) { fs::create_directories(t); }, false},
        PresentCase{"a link to a file elsewhere",
                    [](const fs::path &t) {
                        gx::test::Write_Text(t.parent_path() / "mine.txt", "STR0000 = Beginn\n");
                        fs::create_symlink("mine.txt", t);
                    },
                    false},
        PresentCase{"a dangling link",
                    [](const fs::path &t) { fs::create_symlink("nowhere.lng", t); }, false}));

// A shipped file that the installation made read-only gives a copy the user can edit, which the
// language page therefore lists (it leaves read-only files out).
TEST_F(ShippedLanguagesTest, ACopyOfAReadOnlyShippedFileIsTheUsers) {
    fs::permissions(m_shipped / "Deutsch.lng",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(gx::Copy_Missing_Shipped_Languages(m_shipped, m_language).ok());
    const fs::perms perms = fs::status(m_language / "Deutsch.lng").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    const auto languages = gx::List_Languages(m_language);
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].name, "Deutsch");
    EXPECT_EQ(languages[0].flag_path, m_language / "Deutsch.bmp");
    EXPECT_EQ(languages[1].flag_path, m_language / "DefaultFlag.bmp");
}

// Nothing shipped: nothing is done, not even a look at the target folder.
TEST_F(ShippedLanguagesTest, NothingShippedDoesNothing) {
    const fs::path empty = m_temp / "empty";
    const fs::path other_files = m_temp / "other";
    fs::create_directories(empty);
    gx::test::Write_Text(other_files / "notes.txt", "x");
    fs::create_directories(other_files / "Sub.lng");
    const fs::path no_target = m_temp / "no" / "LANGUAGE";
    for (const fs::path &shipped : {fs::path(), m_temp / "missing", empty, other_files,
                                    m_shipped / "Deutsch.lng" /* a file, not a folder */}) {
        SCOPED_TRACE(shipped.string());
        const gx::ShippedLanguagesCopy copy =
            gx::Copy_Missing_Shipped_Languages(shipped, no_target);
        EXPECT_TRUE(copy.ok());
        EXPECT_TRUE(copy.copied.empty());
        EXPECT_EQ(gx::Shipped_Languages_Message(copy), "");
    }
    EXPECT_FALSE(fs::exists(no_target));
}

// A target folder that cannot take the files is one failure naming it, with the system's
// reason; nothing is created in its place and nothing crashes.
TEST_F(ShippedLanguagesTest, ATargetThatIsNoFolderIsReported) {
    gx::Texts().Fill_Default_Texts();
    const fs::path file = m_temp / "file";
    gx::test::Write_Text(file, "user data");
    const std::pair<fs::path, std::string> cases[] = {
        {m_temp / "missing", "No such file or directory"},
        {file, "Not a directory"},
        {file / "LANGUAGE", "Not a directory"},
    };
    for (const auto &[target, reason] : cases) {
        SCOPED_TRACE(target.string());
        const gx::ShippedLanguagesCopy copy = gx::Copy_Missing_Shipped_Languages(m_shipped, target);
        EXPECT_TRUE(copy.copied.empty());
        ASSERT_EQ(copy.failures.size(), 1u);
        EXPECT_EQ(copy.failures[0], target.string() + " cannot be written: " + reason);
        EXPECT_EQ(gx::Shipped_Languages_Message(copy),
                  gx::Text(1467) + "\n" + target.string() + " cannot be written: " + reason);
    }
    EXPECT_FALSE(fs::exists(m_temp / "missing"));
    EXPECT_EQ(gx::test::File_Text(file), "user data");
}

// A folder the user may not write into (and a shipped file the user may not read): a failure
// per file with the system's reason, the other files still copied. Permissions do not stop
// root, so these run for other users only.
TEST_F(ShippedLanguagesTest, PermissionRefusalsAreReportedPerFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root, who runs this test";
    fs::permissions(m_shipped / "Deutsch.bmp", fs::perms::none);
    gx::ShippedLanguagesCopy copy = gx::Copy_Missing_Shipped_Languages(m_shipped, m_language);
    fs::permissions(m_shipped / "Deutsch.bmp", fs::perms::owner_all);
    ASSERT_EQ(copy.failures.size(), 1u);
    EXPECT_EQ(copy.failures[0],
              (m_shipped / "Deutsch.bmp").string() + " cannot be read: Permission denied");
    EXPECT_EQ(copy.copied.size(), 3u);

    const fs::path locked = m_temp / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    copy = gx::Copy_Missing_Shipped_Languages(m_shipped, locked);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(copy.copied.empty());
    ASSERT_EQ(copy.failures.size(), 4u);
    EXPECT_NE(copy.failures[0].find("Permission denied"), std::string::npos) << copy.failures[0];
}

} // namespace
