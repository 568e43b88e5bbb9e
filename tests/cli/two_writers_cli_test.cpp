// Two hands on one configuration from scripts: imports that run at once take turns and lose
// nothing, a writer waits for the holder of the configuration, and arguments that would turn
// a script's mistake into a write over some other folder are refused.
#include "project/configuration_lock.h"
#include "run_tool.h"
#include "support/output_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Lines;
using test::Quoted;
using test::Run_Command;
using test::Run_Tool;
using test::ToolOutput;

constexpr auto Read = &test::File_Text;
constexpr auto Write = &test::Write_Text;

class TwoWritersCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(GX_TEST_DATA_DIR) / "check/pass/ModbusTCPM_SetAccess.xml",
                      dir / kDocument);
    }
    std::string Table_Args(const std::string &verb, const std::string &table,
                           const fs::path &file) const {
        return "table " + verb + " " + Quoted(dir.path().string()) + " " + kDocument + ":" + table +
               " " + Quoted(file.string());
    }
    // A CSV of one rule for `table`: the table's own export (captions and attribute names)
    // with its first rule's address (the second cell, after Enable) replaced by `address`.
    fs::path One_Rule_Csv(const std::string &table, const std::string &address,
                          const std::string &name) const {
        const fs::path exported = files / ("export-" + table + ".csv");
        if (!fs::exists(exported)) {
            const ToolOutput out =
                Run_Tool(Table_Args("export", table, exported) + " --attribute-names");
            EXPECT_EQ(out.exit_code, 0) << out.err;
        }
        const std::vector<std::string> lines = Lines(Read(exported));
        EXPECT_GE(lines.size(), 3u) << table;
        std::string rule = lines.size() >= 3 ? lines[2] : std::string();
        const std::size_t first = rule.find(',');
        const std::size_t second = rule.find(',', first + 1);
        EXPECT_NE(second, std::string::npos) << rule;
        if (second != std::string::npos)
            rule = rule.substr(0, first + 1) + address + rule.substr(second);
        const fs::path csv = files / (name + ".csv");
        Write(csv, lines[0] + "\r\n" + lines[1] + "\r\n" + rule + "\r\n");
        return csv;
    }

    static constexpr const char *kDocument = "ModbusTCPM_SetAccess.xml";
    const test::TempDir dir{"gx_two_writers_cli"};
    const test::TempDir files{"gx_two_writers_files"};
};

// Imports into the two tables of one document, at the same time: both tables end as imported
// (without turns, the import that saved last had read the document before the other saved, and
// put the other table's old rules back). Several rounds, since one round may fall in turns by
// chance.
TEST_F(TwoWritersCliTest, ParallelImportsIntoOneDocumentLoseNoRule) {
    const std::string original = Read(dir / kDocument);
    for (int round = 1; round <= 8; ++round) {
        Write(dir / kDocument, original);
        const std::string n = std::to_string(round);
        const std::string runs[] = {
            Table_Args("import", "Modbus_Read",
                       One_Rule_Csv("Modbus_Read", "10.0.1." + n, "r" + n)),
            Table_Args("import", "Modbus_Write",
                       One_Rule_Csv("Modbus_Write", "10.0.2." + n, "w" + n)),
        };
        std::vector<std::future<ToolOutput>> imports;
        for (const std::string &args : runs)
            imports.push_back(std::async(std::launch::async, [args] { return Run_Tool(args); }));
        for (std::size_t k = 0; k < imports.size(); ++k) {
            const ToolOutput result = imports[k].get();
            EXPECT_EQ(result.exit_code, 0) << runs[k] << '\n' << result.err;
            EXPECT_NE(result.out.find("1 rows imported into "), std::string::npos) << result.out;
        }
        for (const auto &[table, address] :
             {std::pair{"Modbus_Read", "10.0.1." + n}, std::pair{"Modbus_Write", "10.0.2." + n}}) {
            const fs::path out = files / (std::string("final-") + table + ".csv");
            ASSERT_EQ(Run_Tool(Table_Args("export", table, out)).exit_code, 0);
            const std::vector<std::string> lines = Lines(Read(out));
            ASSERT_EQ(lines.size(), 2u) << table << '\n' << Read(out); // captions, one rule
            EXPECT_TRUE(lines[1].starts_with("Y," + address + ","))
                << "round " << round << ", " << table << ": " << lines[1];
        }
    }
}

// A writer waits while another holds the configuration, then does its work.
TEST_F(TwoWritersCliTest, AnImportWaitsForTheHolderOfTheConfiguration) {
    const fs::path csv = One_Rule_Csv("Modbus_Read", "10.0.3.1", "waiting");
    const std::string before = Read(dir / kDocument);
    auto held = ConfigurationLock::Take(dir.path(), "the test", std::chrono::seconds(1));
    ASSERT_TRUE(held && held->Held());
    auto import = std::async(std::launch::async,
                             [&] { return Run_Tool(Table_Args("import", "Modbus_Read", csv)); });
    EXPECT_EQ(import.wait_for(std::chrono::milliseconds(700)), std::future_status::timeout);
    EXPECT_EQ(Read(dir / kDocument), before);
    held = Failure{"released"};
    const ToolOutput result = import.get();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(Read(dir / kDocument).find("10.0.3.1"), std::string::npos);
}

// An empty argument (an unset variable in a script) is a usage error for every command, never
// the current folder: nothing in the current folder is written or replaced.
TEST_F(TwoWritersCliTest, AnEmptyArgumentIsAUsageErrorAndTheCurrentFolderStaysAsItWas) {
    const std::string bank = Quoted((files / "bank.bin").string());
    Write(files / "bank.bin", std::string(2048, '\0'));
    const std::string cases[] = {
        "pull --device 127.0.0.1:1 ''",
        "pull --bank1 " + bank + " --bank2 " + bank + " ''",
        "check ''",
        "compile ''",
        "decode ''",
        "map ''",
        "map " + Quoted(dir.path().string()) + " --svg ''",
        "table import '' " + std::string(kDocument) + " x.csv",
        "table export " + Quoted(dir.path().string()) + " " + kDocument + " ''",
        "export nodeset " + Quoted(dir.path().string()) + " ''",
        "diff '' " + Quoted(dir.path().string()),
        "update '' --device 127.0.0.1:1",
    };
    const std::string before = Read(dir / kDocument);
    for (const std::string &args : cases) {
        const ToolOutput result =
            Run_Command("cd " + Quoted(dir.path().string()) + " && " + GX114_TOOL + " " + args);
        EXPECT_EQ(result.exit_code, 2) << args << '\n' << result.err;
        EXPECT_NE(result.err.find(" is empty;"), std::string::npos) << args << '\n' << result.err;
        EXPECT_NE(result.err.find("usage: gx114 "), std::string::npos) << result.err;
    }
    EXPECT_EQ(Read(dir / kDocument), before);
    EXPECT_FALSE(fs::exists(dir / "ParGen.xml"));
    EXPECT_FALSE(fs::exists(dir / "bin"));
}

// A folder that holds none of a configuration's documents is refused by the commands that
// read a configuration, and compile writes no banks into it (a mistyped path must not become
// another folder's bin/bank1.bin).
TEST_F(TwoWritersCliTest, AFolderWithoutAConfigurationIsRefused) {
    const fs::path empty = files / "typo";
    fs::create_directories(empty / "bin");
    for (const std::string command : {"check", "compile", "map", "update"}) {
        // The update stops before it asks any device (loopback, in case it did not).
        const std::string device =
            command == "update"
                ? " --device 127.0.0.1:1 --workspace " + Quoted(files.path().string())
                : "";
        const ToolOutput result = Run_Tool(command + " " + Quoted(empty.string()) + device);
        EXPECT_EQ(result.exit_code, 1) << command;
        EXPECT_NE(result.err.find(empty.string() + " holds no configuration"), std::string::npos)
            << command << ": " << result.err;
        EXPECT_EQ(result.out, "") << command;
    }
    EXPECT_TRUE(fs::is_empty(empty / "bin"));
    // One document is enough: a configuration of all defaults but one table.
    EXPECT_EQ(Run_Tool("check " + Quoted(dir.path().string())).exit_code, 0);
}

} // namespace
} // namespace gx
