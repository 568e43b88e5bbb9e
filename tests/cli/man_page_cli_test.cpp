// The manual pages the build writes from the usage tables: valid roff that groff formats
// without a warning, with the sections a manual page has, and every command of gx114's table.
#include "run_tool.h"

#include "cli/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Quoted;
using test::Run_Command;
using test::ToolOutput;

// `command -v` exits 0 only when the shell finds groff, so pages are formatted only where it is
// installed.
bool Have_Groff() {
    return Run_Command("command -v groff >/dev/null").exit_code == 0;
}

// The folder comes from the build definition GX_MAN_DIR.
const fs::path kManDir = GX_MAN_DIR;

// The page formatted as plain text (no bold or underline by overstriking).
ToolOutput Format(const fs::path &page) {
    // -ww turns on all of groff's warnings; in the plain output the section headings stand alone
    // on their lines, and the searches below rely on that.
    return Run_Command("groff -man -ww -Tascii -P-c -P-b -P-u " + Quoted(page.string()));
}

class ManPageTest : public ::testing::TestWithParam<const char *> {};

INSTANTIATE_TEST_SUITE_P(Pages, ManPageTest,
                         ::testing::Values("gx114", "gx114-configurator", "gx114-sim",
                                           "Ethernet_Update"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Test names may not contain '-', so the hyphens are removed;
                             // "gx114-sim" becomes "gx114sim".
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST_P(ManPageTest, IsValidRoffWithTheSectionsOfAManualPage) {
    const fs::path page = kManDir / (std::string(GetParam()) + ".1");
    // Existence is asserted before groff is looked for, so a page the build failed to write fails
    // even where groff is absent.
    ASSERT_TRUE(fs::exists(page)) << page;
    if (!Have_Groff())
        GTEST_SKIP() << "groff is not installed (Debian package groff-base)";
    // -z throws the formatted output away, so anything on standard error is a warning and fails
    // the test.
    const ToolOutput check = Run_Command("groff -man -ww -z " + Quoted(page.string()));
    EXPECT_EQ(check.exit_code, 0);
    EXPECT_EQ(check.err, "") << "groff warns about " << page;

    const ToolOutput text = Format(page);
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_EQ(text.err, "");
    // Each heading must be a whole line, with a newline on each side.
    for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                "FILES", "EXAMPLES", "SEE ALSO"})
        EXPECT_NE(text.out.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    // The NAME line as whatis and apropos read it.
    if (Run_Command("command -v lexgrog >/dev/null").exit_code != 0)
        return;
    // lexgrog is optional; when present, its output must show the page's name followed by " - ",
    // the form whatis reads.
    const ToolOutput name = Run_Command("lexgrog " + Quoted(page.string()));
    EXPECT_EQ(name.exit_code, 0) << name.err;
    EXPECT_NE(name.out.find(": \"" + std::string(GetParam()) + " - "), std::string::npos)
        << name.out;
}

TEST(ManPageTest, TheToolsPageHasEveryCommandWithItsExample) {
    if (!Have_Groff())
        GTEST_SKIP() << "groff is not installed (Debian package groff-base)";
    const ToolOutput text = Format(kManDir / "gx114.1");
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_NE(text.out.find("\nCOMMANDS\n"), std::string::npos);
    // Each command of the tool's table must appear as a synopsis line indented seven spaces, with
    // its example somewhere in the page.
    for (const usage::UsageEntry &command : cli::Tool_Commands()) {
        EXPECT_NE(text.out.find("\n       " + command.synopsis + "\n"), std::string::npos)
            << command.synopsis;
        EXPECT_NE(text.out.find(command.example + "\n"), std::string::npos) << command.example;
    }
}

TEST(ManPageTest, TheConfiguratorsPageNamesTheWorkspace) {
    if (!Have_Groff())
        GTEST_SKIP() << "groff is not installed (Debian package groff-base)";
    const ToolOutput text = Format(kManDir / "gx114-configurator.1");
    // Each workspace path must stand as its own indented line in the formatted page.
    for (const char *file : {"Vesmar.xml", "LANGUAGE/", "PROJECTS/<name>/", "MASTER/"})
        EXPECT_NE(text.out.find(std::string("\n       ") + file + "\n"), std::string::npos) << file;
}

} // namespace
} // namespace gx
