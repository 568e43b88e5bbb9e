// The help of the gx114 tool: every command of the command table has its usage, description
// and example, reached as `gx114 help WORDS` and as `gx114 WORDS --help`.
#include "run_tool.h"

#include "cli/commands.h"
#include "support/output_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace gx {
namespace {

using test::Contains;
using test::Run_Tool;
using test::ToolOutput;

std::string Joined(const std::vector<std::string> &words) {
    std::string text;
    for (const std::string &word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

TEST(HelpCliTest, EveryCommandOfTheTableHasItsHelp) {
    const std::vector<usage::UsageEntry> commands = cli::Tool_Commands();
    ASSERT_FALSE(commands.empty());
    const ToolOutput whole = Run_Tool("--help");
    ASSERT_EQ(whole.exit_code, 0);
    for (const usage::UsageEntry &command : commands) {
        const std::string words = Joined(command.words);
        SCOPED_TRACE(words);
        // The table itself: a usage of the command's words, a sentence, an example that runs
        // this very command.
        EXPECT_TRUE(command.synopsis == "gx114 " + words ||
                    command.synopsis.starts_with("gx114 " + words + " "))
            << command.synopsis;
        EXPECT_TRUE(command.description.ends_with(".")) << command.description;
        EXPECT_TRUE(command.example.starts_with("gx114 ")) << command.example;
        EXPECT_TRUE(Contains(command.example + " ", " " + words + " ")) << command.example;

        EXPECT_TRUE(Contains(whole.out, "\n  " + command.synopsis + "\n"));
        const ToolOutput help = Run_Tool("help " + words);
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_TRUE(help.err.empty()) << help.err;
        EXPECT_TRUE(help.out.starts_with("usage: " + command.synopsis + "\n")) << help.out;
        EXPECT_TRUE(Contains(help.out, "\nexample: " + command.example + "\n")) << help.out;
        // The description, whatever the line breaks.
        std::string flowing = help.out;
        std::replace(flowing.begin(), flowing.end(), '\n', ' ');
        EXPECT_TRUE(Contains(flowing, command.description)) << help.out;

        // `COMMAND ... --help` is the same text, whatever the arguments around it.
        EXPECT_EQ(Run_Tool(words + " --help").out, help.out);
        EXPECT_EQ(Run_Tool(words + " some/dir --help extra").out, help.out);
        // The first word alone shows this command among those it begins.
        EXPECT_TRUE(Contains(Run_Tool("help " + command.words[0]).out,
                             "usage: " + command.synopsis + "\n"));
    }
}

TEST(HelpCliTest, HelpAloneIsTheWholeUsage) {
    const ToolOutput help = Run_Tool("help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out, Run_Tool("--help").out);
    EXPECT_TRUE(help.out.starts_with("usage: gx114 [--model CODE] COMMAND\n")) << help.out;
    EXPECT_TRUE(Contains(help.out,
                         "\noption:\n  --model CODE   run as another model of the family: "
                         "GX101, "))
        << help.out;
}

TEST(HelpCliTest, AWordThatBeginsSeveralCommandsShowsThemAll) {
    for (const char *group : {"table", "export", "lang"}) {
        SCOPED_TRACE(group);
        std::set<std::string> expected;
        for (const usage::UsageEntry &command : cli::Tool_Commands()) {
            if (command.words[0] == group)
                expected.insert(command.synopsis);
        }
        ASSERT_GE(expected.size(), 2u);
        const ToolOutput help = Run_Tool(std::string("help ") + group);
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_EQ(Run_Tool(std::string(group) + " --help").out, help.out);
        std::set<std::string> shown;
        for (std::size_t at = help.out.find("usage: "); at != std::string::npos;
             at = help.out.find("usage: ", at + 1))
            shown.insert(help.out.substr(at + 7, help.out.find('\n', at) - at - 7));
        EXPECT_EQ(shown, expected);
    }
}

TEST(HelpCliTest, AnUnknownTopicIsAUsageErrorListingTheCommands) {
    for (const char *args : {"help frobnicate", "help table frobnicate", "help check DIR",
                             "help export eds extra", "frobnicate --help", "table nope --help"}) {
        SCOPED_TRACE(args);
        const ToolOutput r = Run_Tool(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_TRUE(Contains(r.err, "gx114 help: no command \"")) << r.err;
        EXPECT_TRUE(Contains(r.err, "\n  gx114 table list DIR [DOCUMENT]\n")) << r.err;
    }
}

// The hidden list the shell completion reads: every command of the table in its order, its
// words, a TAB, and the arguments, which make its usage again.
TEST(HelpCliTest, TheCommandListForTheCompletionFollowsTheTable) {
    const ToolOutput r = Run_Tool("--commands");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_TRUE(r.out.empty() || r.out.ends_with('\n')) << r.out;
    const std::vector<std::string> lines = test::Lines(r.out);
    const std::vector<usage::UsageEntry> commands = cli::Tool_Commands();
    ASSERT_EQ(lines.size(), commands.size()) << r.out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::size_t tab = lines[k].find('\t');
        ASSERT_NE(tab, std::string::npos) << lines[k];
        const std::string words = lines[k].substr(0, tab);
        const std::string arguments = lines[k].substr(tab + 1);
        EXPECT_EQ(words, Joined(commands[k].words));
        EXPECT_EQ("gx114 " + words + (arguments.empty() ? "" : " " + arguments),
                  commands[k].synopsis);
    }
    // Hidden: the help does not offer it.
    EXPECT_FALSE(Contains(Run_Tool("--help").out, "--commands"));
}

} // namespace
} // namespace gx
