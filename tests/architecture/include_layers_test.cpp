/*
 * Tests the include layer check twice over. One test runs it on the real source tree against the
 * table in docs/architecture.md. The others use a small tree written to a temporary folder before
 * each fixture test, where single files are rewritten to produce one kind of fault at a time.
 */
#include "architecture/include_layers.h"

#include "support/file_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace gx::test {
namespace {

namespace fs = std::filesystem;

// Puts each fault on its own line for the failure message.
std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// The source tree follows the layer table its architecture page shows.
TEST(IncludeLayers, SourceTreeFollowsTheArchitecturePage) {
    const LayerTable table =
        Read_Layer_Table(File_Text(fs::path(GX_SOURCE_ROOT) / "docs" / "architecture.md"));
    ASSERT_FALSE(table.rows.empty()) << "docs/architecture.md has no ```layers block";
    const auto faults = Include_Layer_Faults(fs::path(GX_SOURCE_ROOT) / "src", table);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(IncludeLayers, ReadsTheRowsOfTheLayersBlockOnly) {
    // Other fenced blocks, a blank line, blanks around a word and text after the closing fence add
    // no row.
    const LayerTable table = Read_Layer_Table("# Page\n```text\nnot a layer\n```\n"
                                              "```layers\napp/main.cpp cli/main.cpp\n\n"
                                              "  common  \n```\nafter\n");
    const std::vector<std::vector<std::string>> expected{{"app/main.cpp", "cli/main.cpp"},
                                                         {"common"}};
    EXPECT_EQ(table.rows, expected);
}

// A small tree of four units: the program, the shell above the command line's peer, the core.
class SmallTree : public ::testing::Test {
protected:
    // Every include here passes. main.cpp (row 0) and window.cpp (row 1) include app (row 2), and
    // app and cli reach core below. <vector> and generated/moc.h name no file of the tree, and
    // rules.cpp includes its own unit with blanks around the #.
    void SetUp() override {
        Write("app/main.cpp", "#include \"app/shell.h\"\n#include <vector>\n");
        Write("app/shell.h", "#pragma once\n#include \"core/rules.h\"\n");
        Write("app/ui/window.cpp", "#include \"app/shell.h\"\n");
        Write("cli/run.cpp", "#include \"core/rules.h\"\n#include \"generated/moc.h\"\n");
        Write("core/rules.h", "#pragma once\n");
        Write("core/rules.cpp", "  #  include \"core/rules.h\"\n");
    }
    void Write(const std::string &name, const std::string &text) {
        Write_Text(m_dir / "src" / name, text);
    }
    std::vector<std::string> Faults() const { return Include_Layer_Faults(m_dir / "src", m_table); }

    TempDir m_dir{"gx_include_layers"};
    // Rows from the top: the program file, the window folder, app and cli as peers, then core.
    LayerTable m_table{{{"app/main.cpp"}, {"app/ui"}, {"app", "cli"}, {"core"}}};
};

TEST_F(SmallTree, IncludesThatRunDownwardsPass) {
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(SmallTree, AnUpwardIncludeIsNamed) {
    // core sits on row 3 and app on row 2, so this include runs upwards.
    Write("core/rules.cpp", "#include \"app/shell.h\"\n");
    EXPECT_EQ(Faults(),
              std::vector<std::string>{"core/rules.cpp includes app/shell.h: core lies below app"});
}

TEST_F(SmallTree, AFolderIncludesNeitherItsWindowsNorItsProgram) {
    // Both includes leave app for a unit on a higher row: app/ui, and the file app/main.cpp. The
    // faults keep the order of the includes in the file.
    Write("app/shell.cpp", "#include \"app/ui/window.h\"\n#include \"app/main.cpp\"\n");
    Write("app/ui/window.h", "#pragma once\n");
    EXPECT_EQ(Faults(), (std::vector<std::string>{
                            "app/shell.cpp includes app/ui/window.h: app lies below app/ui",
                            "app/shell.cpp includes app/main.cpp: app lies below app/main.cpp"}));
}

TEST_F(SmallTree, PeersDoNotIncludeEachOther) {
    Write("cli/run.cpp", "#include \"app/shell.h\"\n");
    EXPECT_EQ(Faults(),
              std::vector<std::string>{"cli/run.cpp includes app/shell.h: cli and app are peers"});
}

TEST_F(SmallTree, AFolderOutsideTheTableAndAStaleUnitAreNamed) {
    // File faults come before stale units because the table is walked only after all files.
    Write("usage/usage.h", "#pragma once\n");
    m_table.rows.push_back({"platform"});
    EXPECT_EQ(Faults(),
              (std::vector<std::string>{"usage/usage.h belongs to no unit of the layer table",
                                        "the layer table names platform, which holds no file"}));
}

TEST_F(SmallTree, AnIncludeCircleInsideOneUnitIsNamedOnce) {
    // The walk starts at app/main.cpp, the first path, and reaches core/rules.h through
    // app/shell.h before core/limits.h. So the circle is named from core/rules.h, and limits.h is
    // already Done when the outer loop reaches it.
    Write("core/rules.h", "#pragma once\n#include \"core/limits.h\"\n");
    Write("core/limits.h", "#pragma once\n#include \"core/rules.h\"\n");
    EXPECT_EQ(Faults(), std::vector<std::string>{
                            "include circle: core/rules.h -> core/limits.h -> core/rules.h"});
}

} // namespace
} // namespace gx::test
