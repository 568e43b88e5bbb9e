/*
 * Runs the gx114 tool through Run_Tool and checks its exit codes and its exact output for
 * `--version`, usage errors and the `lang export` and `lang check` commands. The exit codes follow
 * one pattern: 0 for success, 1 for a failure or a finding, 2 for a usage error. Each test writes
 * its language files into its own TempDir. The export test builds gx::TextTable in-process, so the
 * tool's export must load back through Load_Lng_File and Apply_Lng_Text to the same texts. The
 * last test looks for the shipped language files under a path derived from GX_TEST_DATA_DIR.
 */
#include "run_tool.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

namespace fs = std::filesystem;

// Writes the bytes as `name` under the folder and returns the full path, so a caller can put it
// straight onto a tool command line.
fs::path Temp_File(const gx::test::TempDir &dir, const std::string &name,
                   const std::string &bytes) {
    const fs::path path = dir / name;
    gx::test::Write_Text(path, bytes);
    return path;
}

TEST(CliTest, VersionLine) {
    const ToolOutput r = Run_Tool("--version");
    EXPECT_EQ(r.exit_code, 0);
    // The whole standard output is compared, trailing newline included; with no --model the
    // build's GX114 profile is named.
    EXPECT_EQ(r.out, "SWGX114 1.001\n");
}

TEST(CliTest, UsageErrorsExitTwo) {
    // Each of these exits 2: no command, an unknown command, `lang check` without its file, and
    // `lang export` with two files (with none it is accepted, as the shipped-languages test uses
    // it).
    EXPECT_EQ(Run_Tool("").exit_code, 2);
    EXPECT_EQ(Run_Tool("frobnicate").exit_code, 2);
    EXPECT_EQ(Run_Tool("lang check").exit_code, 2);
    EXPECT_EQ(Run_Tool("lang export a b").exit_code, 2);
}

// A file that cannot be read is a failure with the system's reason, not a usage error.
TEST(CliTest, AFileThatCannotBeReadExitsOneWithTheReason) {
    for (const char *command : {"lang check", "lang export"}) {
        SCOPED_TRACE(command);
        // The message has the form "<path> cannot be read: <system reason>" on standard error.
        const ToolOutput missing = Run_Tool(std::string(command) + " /nonexistent/file.lng");
        EXPECT_EQ(missing.exit_code, 1);
        EXPECT_EQ(missing.err, "/nonexistent/file.lng cannot be read: No such file or directory\n");
        // The root folder exists but is a directory, so the same message carries a different
        // reason.
        const ToolOutput folder = Run_Tool(std::string(command) + " /");
        EXPECT_EQ(folder.exit_code, 1);
        EXPECT_EQ(folder.err, "/ cannot be read: Is a directory\n");
    }
}

// Output that cannot be written whole is a failure: a script must not take half a file for a
// whole one.
TEST(CliTest, OutputThatCannotBeWrittenExitsOne) {
    // Where /dev/full does not exist, the test is skipped rather than failed.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    for (const char *command : {"lang export", "--version", "--help"}) {
        SCOPED_TRACE(command);
        // The redirection in the argument string sends standard output to /dev/full, which accepts
        // the open but fails every write; a tool that never checks its writes would exit 0 here.
        const ToolOutput r = Run_Tool(std::string(command) + " >/dev/full");
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("gx114: the output cannot be written"), std::string::npos) << r.err;
    }
}

TEST(CliTest, ExportIsTheWholeTableAndLoadsBackTheSame) {
    const gx::test::TempDir dir("gx_cli_lang");
    // Only entries 0 and 5 are set, and entry 5 has nothing between its two \xC2\xB6 marks.
    const fs::path lng = Temp_File(
        dir, "export.lng", "STR0000 = \xC2\xB6 Anfang \xC2\xB6\nSTR0005 = \xC2\xB6\xC2\xB6\n");
    const ToolOutput r = Run_Tool("lang export " + lng.string());
    ASSERT_EQ(r.exit_code, 0);
    // The export lists every index in order with four digits; entry 1 is not in the file, so its
    // default text appears.
    EXPECT_TRUE(r.out.starts_with(
        "STR0000 = \xC2\xB6 Anfang \xC2\xB6\nSTR0001 = \xC2\xB6Step 1\xC2\xB6\n"));
    EXPECT_NE(r.out.find("\nSTR0005 = \xC2\xB6\xC2\xB6\n"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("STR4199 = \xC2\xB6 \xC2\xB6\n"));
    // One line for each index from 0 to 4199.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4200);
    // Lines end in LF alone; a CR would become part of the text when read back.
    EXPECT_EQ(r.out.find('\r'), std::string::npos);

    // The reference table is built as defaults overlaid by the file, which is what the export is
    // expected to contain.
    gx::TextTable expected;
    expected.Fill_Default_Texts();
    expected.Load_Lng_File(lng);
    gx::TextTable reloaded;
    reloaded.Fill_Default_Texts();
    // Every text is first overwritten, so any index the export leaves out keeps "changed" and
    // fails the comparison below.
    for (int i = 0; i < gx::TextTable::kSize; ++i)
        reloaded.set(i, "changed");
    reloaded.Apply_Lng_Text(r.out);
    for (int i = 0; i < gx::TextTable::kSize; ++i)
        ASSERT_EQ(reloaded.text(i), expected.text(i)) << i;
}

TEST(CliTest, CheckReportsIgnoredDuplicateAndMissing) {
    const gx::test::TempDir dir("gx_cli_lang");
    // A leading empty line is accepted; one entry set gives exit 0 even though the rest are
    // reported as missing.
    const fs::path clean = Temp_File(dir, "clean.lng", "\nSTR0000 = Anfang\n");
    const ToolOutput ok = Run_Tool("lang check " + clean.string());
    EXPECT_EQ(ok.exit_code, 0);
    EXPECT_NE(ok.out.find("1 entries set"), std::string::npos);
    EXPECT_NE(ok.out.find("missing"), std::string::npos);

    const fs::path bad =
        Temp_File(dir, "bad.lng", "STR0000 = a\nSTR4200 = x\nSTR0000 = b\nSTR0001 =\nhello\n");
    const ToolOutput r = Run_Tool("lang check " + bad.string());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("line 2: ignored: the index is outside 0 to 4199"), std::string::npos);
    EXPECT_NE(r.out.find("line 4: ignored: the text is empty"), std::string::npos);
    EXPECT_NE(r.out.find("line 5: ignored: does not begin with \"STR\""), std::string::npos);
    // A duplicate names every line that sets the index, in file order.
    EXPECT_NE(r.out.find("index 0 appears 2 times (lines 1 3)"), std::string::npos);
}

// After what the program makes of the file: the entries still in English (the words a
// language keeps depend on the file's name) and the differences of form, then exit 1.
TEST(CliTest, CheckReportsWhatIsLeftToTranslate) {
    const gx::test::TempDir dir("gx_cli_lang");
    const std::string text = "STR0000 = Anfang\n"
                             "STR0016 = Open Configuration\n"
                             "STR0011 = \xC2\xB6Konfiguration\xC2\xB6\n"
                             "STR1427 = Fehler Zeile %d!! Position zwischen 0 und %d und %d\n"
                             "STR1467 = \xC2\xB6 \xC2\xB6\n"
                             "STR3123 = \xC2\xB6 Byte = \xC2\xB6\n"
                             "STR1502 = OK\n";
    // The default table supplies English's text for entry 1467, so the expected message does not
    // spell it out.
    gx::TextTable english;
    english.Fill_Default_Texts();
    const std::string form =
        "entry 11 (line 3): the trailing blanks differ: English 1, this file 0\n"
        "entry 1427 (line 4): the placeholders differ: English \"%d %d\", this file "
        "\"%d %d %d\"\n"
        "entry 1467 (line 5): the text is blank, English \"" +
        english.text(1467) +
        "\"\n"
        "3 differences of form from English (the program fills placeholders in their order and "
        "joins texts with numbers and names at their blanks)\n";
    // Only the still-English section depends on the file's name; the section on form is the same
    // for both.
    const std::pair<const char *, std::string> cases[] = {
        // German keeps "Byte".
        {"Deutsch.lng", "entry 16 (line 2) is the same as English: \"Open Configuration\"\n"
                        "1 entries are the same as English\n"},
        {"Other.lng", "entry 16 (line 2) is the same as English: \"Open Configuration\"\n"
                      "entry 3123 (line 6) is the same as English: \" Byte = \"\n"
                      "2 entries are the same as English\n"},
    };
    for (const auto &[name, still_english] : cases) {
        SCOPED_TRACE(name);
        const ToolOutput r = Run_Tool("lang check " + Temp_File(dir, name, text).string());
        EXPECT_EQ(r.exit_code, 1);
        // All seven lines are accepted: seven distinct indices, none ignored.
        const std::string summary = "7 entries set, 7 distinct, 0 lines ignored\n";
        const std::size_t at = r.out.find(summary);
        ASSERT_NE(at, std::string::npos) << r.out;
        // The still-English lines must follow the summary, with the form lines directly after
        // them.
        EXPECT_NE(r.out.find(still_english + form, at + summary.size()), std::string::npos)
            << r.out;
    }
}

// A file is held to the glossary beside it (one term per concept), and a French one to French
// typography; a file without a glossary is held to none.
TEST(CliTest, CheckHoldsAFileToItsGlossaryAndFrenchTypography) {
    const gx::test::TempDir dir("gx_cli_lang");
    // Entries 1522 and 1534 render one English concept with two words. Entry 18 has "!" without
    // the required space before it, and entry 304 carries one.
    const std::string lng = "STR1522 = \xC2\xB6P\xC3\xA9riode de scrutation\xC2\xB6\n"
                            "STR1534 = \xC2\xB6P\xC3\xA9riode d'interrogation\xC2\xB6\n"
                            "STR0018 = \xC2\xB6"
                            "Erreur! Projet non valide\xC2\xB6\n"
                            "STR0304 = \xC2\xB6Langue\xC2\xA0: \xC2\xB6\n";
    // The name is written with escaped bytes, so the .lng and .glossary files share exactly the
    // same language name.
    const std::string french = std::string("Fran\xC3\xA7") + "ais";
    const std::string glossary = french + ".glossary";
    const std::string term = "\"p\xC3\xA9riode d'interrogation\" (" + glossary + " line 2)\n";
    Temp_File(dir, glossary,
              "# terms\nPoll Time = p\xC3\xA9riode d'interrogation != scrutation\nbroken line\n");
    const ToolOutput r =
        Run_Tool("lang check " + gx::test::Quoted(Temp_File(dir, french + ".lng", lng).string()));
    EXPECT_EQ(r.exit_code, 1);
    // Entry 1522 breaches twice (it uses the rejected word and lacks the term); entry 1534, which
    // uses the term, is not named.
    const std::string expected =
        glossary + " line 3: no \"=\"\n" +
        "entry 1522 (line 1): uses \"scrutation\" where the glossary says " + term +
        "entry 1522 (line 1): English says \"Poll Time\", the text does not use " + term +
        "3 breaches of the glossary " + glossary + "\n" +
        "entry 18 (line 3): \"!\" wants a narrow no-break space (U+202F) before it: "
        "\"Erreur! Projet\"\n"
        "1 punctuation marks without the no-break space of French typography\n";
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
    // Without the glossary, and under another name, neither is asked.
    const ToolOutput other =
        Run_Tool("lang check " + gx::test::Quoted(Temp_File(dir, "Other.lng", lng).string()));
    // Other.lng has no Other.glossary beside it and its name is not French, so neither section may
    // appear.
    EXPECT_EQ(other.out.find("glossary"), std::string::npos) << other.out;
    EXPECT_EQ(other.out.find("typography"), std::string::npos) << other.out;
}

// The language files the program ships pass: whole, nothing in English that should not be,
// placeholders and blanks as in English.
TEST(CliTest, TheShippedLanguagesPassTheCheck) {
    // The shipped files sit two levels above the test data folder, in data/LANGUAGE.
    const fs::path shipped =
        fs::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" / "LANGUAGE";
    // Whole: every text of the table that is not a single blank is set (a blank one is left
    // out, so that a text added to the table later is not hidden behind a blank).
    const ToolOutput english = Run_Tool("lang export");
    ASSERT_EQ(english.exit_code, 0);
    int texts = 0;
    std::istringstream lines(english.out);
    // Counts the exported lines whose text is not a single blank; that count is how many entries a
    // shipped file must set.
    for (std::string line; std::getline(lines, line);)
        texts += line.ends_with(" = \xC2\xB6 \xC2\xB6") ? 0 : 1;
    // Each shipped file's report must begin with this exact summary: all of those entries set, all
    // distinct, no line ignored.
    const std::string whole = std::to_string(texts) + " entries set, " + std::to_string(texts) +
                              " distinct, 0 lines ignored\n";
    int checked = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(shipped)) {
        if (entry.path().extension() != ".lng")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++checked;
        const ToolOutput r = Run_Tool("lang check " + gx::test::Quoted(entry.path().string()));
        EXPECT_TRUE(r.out.starts_with(whole)) << r.out;
        // No "entry " at all means no still-English, form, glossary or typography report.
        EXPECT_EQ(r.out.find("entry "), std::string::npos) << r.out;
        EXPECT_EQ(r.exit_code, 0) << r.out;
    }
    // An empty folder gives a skipped test rather than a pass that checked nothing.
    if (checked == 0)
        GTEST_SKIP() << "no language file in " << shipped;
}

} // namespace
