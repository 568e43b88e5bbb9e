// The bash completion of gx114 and gx114-configurator: the script is sourced in bash and its
// completion function called as bash calls it (COMP_WORDS, COMP_CWORD), against the built
// programs; what it offers must be what the programs say.
#include "run_tool.h"

#include "cli/commands.h"
#include "project/model_profile.h"
#include "support/output_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace gx {
namespace {

using test::Quoted;
using test::Run_Command;
using test::ToolOutput;

const std::string kFixture = std::string(GX_TEST_DATA_DIR) + "/check/pass";

// The replies of `function` for the command line `words` (the last word is the one under the
// cursor; bash has already split DOCUMENT:TABLE at the ':'), sorted.
std::multiset<std::string> Complete(const std::string &function, const std::string &program,
                                    const std::vector<std::string> &words) {
    std::string array = Quoted(program);
    for (const std::string &word : words)
        array += " " + Quoted(word);
    const ToolOutput r =
        Run_Command("bash --norc --noprofile -c " +
                    Quoted("source " + Quoted(GX_COMPLETION_SCRIPT) + " && COMP_WORDS=(" + array +
                           ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " + function +
                           "; printf '%s\\n' \"${COMPREPLY[@]}\""));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::multiset<std::string> replies;
    for (const std::string &reply : test::Lines(r.out)) {
        if (!reply.empty())
            replies.insert(reply);
    }
    return replies;
}

std::multiset<std::string> Tool(const std::vector<std::string> &words) {
    return Complete("_gx114", GX114_TOOL, words);
}

std::multiset<std::string> Model_Codes(std::string_view prefix) {
    std::multiset<std::string> codes;
    for (const std::string_view code : Family_Model_Codes()) {
        if (code.starts_with(prefix))
            codes.insert(std::string(code));
    }
    return codes;
}

TEST(CompletionTest, CommandsAndSubcommandsComeFromTheTable) {
    std::multiset<std::string> first_words = {"--help", "--model"};
    std::multiset<std::string> table_words;
    for (const usage::UsageEntry &command : cli::Tool_Commands()) {
        if (first_words.count(command.words[0]) == 0)
            first_words.insert(command.words[0]);
        if (command.words[0] == "table")
            table_words.insert(command.words[1]);
    }
    EXPECT_EQ(Tool({""}), first_words);
    EXPECT_EQ(Tool({"ta"}), (std::multiset<std::string>{"table"}));
    EXPECT_EQ(Tool({"table", ""}), table_words);
    EXPECT_EQ(table_words, (std::multiset<std::string>{"list", "export", "import"}));
    EXPECT_EQ(Tool({"table", "ex"}), (std::multiset<std::string>{"export"}));
    EXPECT_EQ(Tool({"help", "export", "e"}), (std::multiset<std::string>{"eds", "ede"}));
    // After the model option, the commands as without it.
    EXPECT_EQ(Tool({"--model", "GX112", "ch"}), (std::multiset<std::string>{"check"}));
}

TEST(CompletionTest, ModelCodesAfterTheModelOption) {
    EXPECT_EQ(Tool({"--model", ""}), Model_Codes(""));
    EXPECT_EQ(Tool({"--model", "GX12"}), Model_Codes("GX12"));
    EXPECT_EQ(Model_Codes("GX12").size(), 4u);
#ifdef GX_CONFIGURATOR
    EXPECT_EQ(Complete("_gx114_configurator", GX_CONFIGURATOR, {"--model", ""}), Model_Codes(""));
    EXPECT_EQ(Complete("_gx114_configurator", GX_CONFIGURATOR, {"--"}),
              (std::multiset<std::string>{"--model", "--help", "--version"}));
#endif
}

TEST(CompletionTest, FoldersDocumentsAndTables) {
    // DIR: folders only.
    EXPECT_EQ(Tool({"check", std::string(GX_TEST_DATA_DIR) + "/check/snmp-p"}),
              (std::multiset<std::string>{std::string(GX_TEST_DATA_DIR) + "/check/snmp-pass"}));
    EXPECT_EQ(Tool({"check", kFixture + "/Par"}), std::multiset<std::string>{});
    // DOCUMENT:TABLE: what `table list DIR` names.
    const ToolOutput list = test::Run_Tool("table list " + Quoted(kFixture));
    ASSERT_EQ(list.exit_code, 0);
    const std::vector<std::string> tables = test::Lines(list.out);
    EXPECT_EQ(Tool({"table", "export", kFixture, ""}),
              std::multiset<std::string>(tables.begin(), tables.end()));
    EXPECT_EQ(Tool({"table", "import", kFixture, "ModbusTCPM"}),
              (std::multiset<std::string>{"ModbusTCPM_SetAccess.xml:Modbus_Read",
                                          "ModbusTCPM_SetAccess.xml:Modbus_Write"}));
    // After the ':' bash replaces only what follows it.
    EXPECT_EQ(Tool({"table", "export", kFixture, "ModbusTCPM_SetAccess.xml", ":", ""}),
              (std::multiset<std::string>{"Modbus_Read", "Modbus_Write"}));
    EXPECT_EQ(Tool({"table", "export", kFixture, "ModbusTCPM_SetAccess.xml", ":", "Modbus_W"}),
              (std::multiset<std::string>{"Modbus_Write"}));
    // DOCUMENT: the documents alone.
    EXPECT_EQ(Tool({"table", "list", kFixture, "Modbus"}),
              (std::multiset<std::string>{"ModbusM_SetAccess.xml", "ModbusTCPM_SetAccess.xml"}));
    // FILE.csv after the table: files.
    EXPECT_EQ(Tool({"table", "export", kFixture, "ModbusTCPM_SetAccess.xml:Modbus_Read",
                    kFixture + "/ParG"}),
              (std::multiset<std::string>{kFixture + "/ParGen.xml"}));
    // An option of the command, and its value.
    EXPECT_EQ(Tool({"map", kFixture, "--s"}), (std::multiset<std::string>{"--svg"}));
    EXPECT_EQ(Tool({"map", kFixture, "--svg", kFixture + "/ParG"}),
              (std::multiset<std::string>{kFixture + "/ParGen.xml"}));
}

} // namespace
} // namespace gx
