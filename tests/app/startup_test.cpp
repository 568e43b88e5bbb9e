/*
 * Exercises start-up in a temporary workspace: making its folders, reading the settings file,
 * reopening the last configuration, falling back on English, and copying the shipped languages
 * before the language loads. It also covers choosing the work folder, creating and refusing
 * configurations, and listing them. Each WorkspaceTest holds its own TempDir, AppState and
 * TextTable, and Start_Up or Prepare_Workspace runs before any call that reads the state's
 * folders. The last test takes the model option out of the command-line arguments.
 */
#include "app/configurations.h"
#include "app/startup.h"
#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class WorkspaceTest : public ::testing::Test {
protected:
    // Writes Vesmar.xml in the workspace root; the first test shows Start_Up does not create that
    // file itself.
    void Write_Settings(const std::string &xml) { std::ofstream(m_dir / "Vesmar.xml") << xml; }
    const gx::test::TempDir m_temp{"gx_ws"};
    // Initialised from m_temp, so m_temp must stay declared above it, since members are built in
    // declaration order.
    const fs::path m_dir = m_temp.path();
    gx::AppState m_state;
    gx::TextTable m_texts;
};

TEST_F(WorkspaceTest, NoSettingsFileStartsWithDefaults) {
    gx::Start_Up(m_state, m_texts, m_dir);
    EXPECT_EQ(m_state.settings, gx::Settings{});
    EXPECT_FALSE(m_state.Configuration_Open());
    EXPECT_TRUE(m_state.Update_Read_Back);
    // With no language file, text 0 is the built-in "Begin".
    EXPECT_EQ(m_texts.text(0), "Begin");
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(m_dir / folder)) << folder;
    EXPECT_FALSE(fs::exists(m_dir / "Vesmar.xml"));
}

TEST_F(WorkspaceTest, ExistingFoldersAreLeftUntouched) {
    fs::create_directories(m_dir / "PROJECTS" / "Plant1");
    fs::create_directories(m_dir / "MASTER");
    std::ofstream(m_dir / "MASTER" / "SimGX114.sim") << "fw";
    gx::Start_Up(m_state, m_texts, m_dir);
    EXPECT_TRUE(fs::is_directory(m_dir / "PROJECTS" / "Plant1"));
    EXPECT_EQ(*gx::Read_File_Bytes(m_dir / "MASTER" / "SimGX114.sim"), "fw");
}

// The stored name survives while its folder is missing; a second Start_Up with a new AppState
// opens it once the folder exists.
TEST_F(WorkspaceTest, LastConfigurationOpensOnlyWhileItsFolderExists) {
    Write_Settings(
        "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>");
    gx::Start_Up(m_state, m_texts, m_dir);
    EXPECT_FALSE(m_state.Configuration_Open());
    EXPECT_EQ(m_state.settings.Conf_Name, "Plant1"); // written back unchanged
    ASSERT_TRUE(gx::Save_Setting(m_state.Settings_Path(), m_state.settings));

    fs::create_directories(m_dir / "PROJECTS" / "Plant1");
    gx::AppState next;
    gx::Start_Up(next, m_texts, m_dir);
    EXPECT_EQ(next.Conf_Dir, m_dir / "PROJECTS" / "Plant1");
    EXPECT_EQ(next.files.path(gx::ProjectFile::ParGen),
              m_dir / "PROJECTS" / "Plant1" / "ParGen.xml");
}

// The folder exists, but "../outside" leads out of PROJECTS, so nothing is opened.
TEST_F(WorkspaceTest, StoredNameOutsideProjectsOpensNothing) {
    fs::create_directories(m_dir / "outside");
    Write_Settings("<Conf_Settings><lastproj><projectname>../outside</projectname></lastproj></"
                   "Conf_Settings>");
    gx::Start_Up(m_state, m_texts, m_dir);
    EXPECT_FALSE(m_state.Configuration_Open());
}

// Klingon has no language file, so the stored language becomes English.
TEST_F(WorkspaceTest, MissingLanguageFileBecomesEnglish) {
    Write_Settings(
        "<Conf_Settings><lastlang><language>Klingon</language></lastlang></Conf_Settings>");
    std::ofstream(m_dir / "LANGUAGE" / "English.lng") << "STR0000 = Start\n";
    fs::create_directories(m_dir / "LANGUAGE");
    gx::Start_Up(m_state, m_texts, m_dir);
    EXPECT_EQ(m_state.settings.Language, "English");
}

// The languages that come with the program reach the workspace before the language is
// loaded, so that a stored language whose file is shipped starts at once; a user's own file of
// a shipped name stays as it is.
TEST_F(WorkspaceTest, ShippedLanguagesAreCopiedBeforeTheLanguageLoads) {
    // The shipped language folder is derived from an executable folder under build/bin inside the
    // workspace.
    m_state.installed = gx::Install_Layout_Of(m_dir / "build" / "bin");
    const fs::path shipped = m_state.installed.Shipped_Language_Dir();
    fs::create_directories(shipped);
    std::ofstream(shipped / "Deutsch.lng") << "STR0000 = Anfang\n";
    std::ofstream(shipped / "Deutsch.bmp") << "BM";
    std::ofstream(shipped / "Italiano.lng") << "STR0000 = Inizio\n";
    fs::create_directories(m_dir / "LANGUAGE");
    std::ofstream(m_dir / "LANGUAGE" / "Italiano.lng") << "STR0000 = Comincia\n";
    Write_Settings(
        "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");

    // Only Deutsch's two files are copied, listed by name, while the workspace's own Italiano.lng
    // keeps its text. Text 0 reading "Anfang" shows the copy happened before the language loaded.
    const gx::StartupProblems problems = gx::Start_Up(m_state, m_texts, m_dir);
    EXPECT_TRUE(problems.workspace.empty());
    const gx::ShippedLanguagesCopy &copy = problems.shipped;
    EXPECT_TRUE(copy.ok());
    EXPECT_EQ(copy.copied, (std::vector<std::string>{"Deutsch.bmp", "Deutsch.lng"}));
    EXPECT_EQ(m_state.settings.Language, "Deutsch");
    EXPECT_EQ(m_texts.text(0), "Anfang");
    EXPECT_EQ(*gx::Read_File_Bytes(m_dir / "LANGUAGE" / "Italiano.lng"), "STR0000 = Comincia\n");
}

TEST_F(WorkspaceTest, ReadOnlyExecutableFolderUsesPerUserFolder) {
    // A writable executable folder is chosen as it is; a missing one falls back on the per-user
    // folder, which is then created.
    EXPECT_EQ(gx::Choose_Work_Dir(m_dir, m_dir / "user"), m_dir);
    EXPECT_EQ(gx::Choose_Work_Dir(m_dir / "missing", m_dir / "user"), m_dir / "user");
    EXPECT_TRUE(fs::is_directory(m_dir / "user"));
}

// An installed copy keeps its workspace in the per-user folder even where it could write
// beside its executable (a prefix in the user's home, or run by root); without a per-user
// folder it falls back on the executable's folder as any copy does.
TEST_F(WorkspaceTest, InstalledCopyUsesPerUserFolderEvenWhenWritable) {
    EXPECT_EQ(gx::Choose_Work_Dir(m_dir, m_dir / "home", true), m_dir / "home");
    EXPECT_TRUE(fs::is_directory(m_dir / "home"));
    EXPECT_EQ(gx::Choose_Work_Dir(m_dir, fs::path(), true), m_dir);
}

TEST_F(WorkspaceTest, NewConfigurationRulesAndRefusals) {
    gx::Prepare_Workspace(m_state, m_dir);
    // A false result means the configuration was made: its folder with an empty bin folder, and
    // its name stored as Conf_Name.
    EXPECT_FALSE(gx::Create_Configuration(m_state, "Plant1"));
    EXPECT_EQ(m_state.Conf_Dir, m_dir / "PROJECTS" / "Plant1");
    EXPECT_EQ(m_state.settings.Conf_Name, "Plant1");
    EXPECT_TRUE(fs::is_directory(m_dir / "PROJECTS" / "Plant1" / "bin"));
    EXPECT_TRUE(fs::is_empty(m_dir / "PROJECTS" / "Plant1" / "bin"));

    // The text number of each refusal: 107 empty, 106 exists, 105 not valid.
    const std::pair<std::string, int> refused[] = {
        {"", 107},          {"Plant1", 106}, {"PLANT1", 106}, {"a/b", 105},
        {"a\\b", 105},      {"..", 105},     {".", 105},      {std::string("a\0b", 3), 105},
        {"../escape", 105},
    };
    // "PLANT1" counts as existing, so the name check ignores case; every refusal leaves Conf_Name
    // at Plant1.
    for (const auto &[name, text] : refused) {
        const auto failure = gx::Create_Configuration(m_state, name);
        ASSERT_TRUE(failure) << name;
        EXPECT_EQ(failure->text, text) << name;
        EXPECT_EQ(failure->message, gx::Text(text)) << name;
        EXPECT_EQ(m_state.settings.Conf_Name, "Plant1") << name;
    }
    // The refused "../escape" made no folder outside PROJECTS.
    EXPECT_FALSE(fs::exists(m_dir / "escape"));
}

// A workspace that cannot be made is told as such, not as the shipped languages' copy that
// fails because of it.
TEST_F(WorkspaceTest, WorkspaceThatCannotBeMadeIsToldInsteadOfTheLanguages) {
    // The parent "missing" does not exist, so the workspace cannot be made; the one problem starts
    // with its path and ": ", and Message puts text 1626 above it.
    const fs::path missing = m_dir / "missing" / "workspace";
    const gx::StartupProblems gone = gx::Start_Up(m_state, m_texts, missing);
    ASSERT_EQ(gone.workspace.size(), 1u);
    EXPECT_EQ(gone.workspace[0].rfind(gx::Path_Text(missing) + ": ", 0), 0u) << gone.workspace[0];
    EXPECT_EQ(gone.Message(), gx::Text(1626) + "\n" + gone.workspace[0]);

    // In a workspace that is there, the folder that cannot be made is named.
    std::ofstream(m_dir / "PROJECTS") << "not a folder";
    const gx::StartupProblems file = gx::Start_Up(m_state, m_texts, m_dir);
    ASSERT_EQ(file.workspace.size(), 1u);
    EXPECT_EQ(file.workspace[0].rfind(gx::Path_Text(m_dir / "PROJECTS") + ": ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(m_dir / "MASTER"));
    EXPECT_TRUE(fs::is_directory(m_dir / "LANGUAGE"));
}

TEST_F(WorkspaceTest, ListAndSearchConfigurations) {
    gx::Prepare_Workspace(m_state, m_dir);
    for (const char *name : {"beta", "Alpha", "gamma"})
        fs::create_directories(m_dir / "PROJECTS" / name);
    std::ofstream(m_dir / "PROJECTS" / "file.txt") << "x";
    // Only folders are listed, so file.txt is left out; Search_Open_Conf matches "BETA" to index 1
    // regardless of case and gives -1 for a name not there.
    const auto names = gx::List_Configurations(m_state.Projects_Dir);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(gx::Search_Open_Conf(names, "BETA"), 1);
    EXPECT_EQ(gx::Search_Open_Conf(names, "delta"), -1);
}

} // namespace

// The option and its value are removed and the other arguments keep their order. No option gives
// an empty model, not an error. An unknown model in the "--model=" form is refused with a message
// listing the known codes.
TEST(ModelOption, TakenOutOfTheArguments) {
    std::vector<std::string> args = {"-style", "fusion", "--model", "GX117", "rest"};
    const auto model = gx::Take_Model_Option(args);
    ASSERT_TRUE(model);
    EXPECT_EQ(*model, "GX117");
    EXPECT_EQ(args, (std::vector<std::string>{"-style", "fusion", "rest"}));

    std::vector<std::string> none = {"rest"};
    EXPECT_EQ(*gx::Take_Model_Option(none), "");

    std::vector<std::string> unknown = {"--model=GX200"};
    const auto refused = gx::Take_Model_Option(unknown);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("GX101, GX102"), std::string::npos);
}
