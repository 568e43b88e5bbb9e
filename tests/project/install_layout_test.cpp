#include "project/install_layout.h"

#include "common/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// The installed folders lie under the executable's prefix, as plain paths (no "." or ".."),
// and the copy counts as installed once its data folder exists.
TEST(InstallLayoutTest, FoldersLieUnderTheExecutablesPrefix) {
    const gx::test::TempDir temp{"gx_layout"};
    const fs::path prefix = temp / "usr";
    const gx::InstallLayout layout = gx::Install_Layout_Of(prefix / "bin");
    for (const fs::path &dir : {layout.uploader_dir, layout.data_dir}) {
        EXPECT_EQ(dir, dir.lexically_normal()) << dir;
        const fs::path inside = dir.lexically_relative(prefix);
        EXPECT_FALSE(inside.empty()) << dir;
        EXPECT_NE(*inside.begin(), "..") << dir;
        EXPECT_EQ(dir.filename(), "gx114-configurator") << dir;
    }
    EXPECT_EQ(layout.Master_Dir(), layout.data_dir / "MASTER");

    EXPECT_FALSE(layout.Installed()) << "a build's bin/ has no data folder beside it";
    fs::create_directories(layout.data_dir);
    EXPECT_TRUE(layout.Installed());
}

TEST(InstallLayoutTest, AnUnknownExecutableFolderGivesNoLayout) {
    const gx::InstallLayout layout = gx::Install_Layout_Of({});
    EXPECT_TRUE(layout.uploader_dir.empty());
    EXPECT_TRUE(layout.data_dir.empty());
    EXPECT_TRUE(layout.Master_Dir().empty());
    EXPECT_TRUE(layout.Shipped_Language_Dir().empty());
    EXPECT_FALSE(layout.Installed());
}

// The languages the program ships: the data folder's LANGUAGE once installed, else the build's
// folder, which lies outside the data folder's place so that a build never counts as installed.
TEST(InstallLayoutTest, ShippedLanguagesOfABuildAndOfAnInstalledCopy) {
    const gx::test::TempDir temp{"gx_layout"};
    const gx::InstallLayout layout = gx::Install_Layout_Of(temp / "usr" / "bin");
    EXPECT_EQ(layout.build_language_dir, layout.build_language_dir.lexically_normal());
    EXPECT_EQ(layout.Shipped_Language_Dir(), layout.build_language_dir);
    const fs::path inside_data = layout.build_language_dir.lexically_relative(layout.data_dir);
    EXPECT_TRUE(inside_data.empty() || *inside_data.begin() == "..") << layout.build_language_dir;

    fs::create_directories(layout.build_language_dir);
    EXPECT_FALSE(layout.Installed());
    fs::create_directories(layout.data_dir);
    EXPECT_EQ(layout.Shipped_Language_Dir(), layout.data_dir / "LANGUAGE");
}

// The programs of this build tree (the tests among them) find the build's copy of the source's
// data/LANGUAGE, file for file, and do not take themselves for an installed copy.
TEST(InstallLayoutTest, TheBuildsProgramsFindTheShippedLanguages) {
    const fs::path exe_dir = fs::read_symlink("/proc/self/exe").parent_path();
    const gx::InstallLayout layout = gx::Install_Layout_Of(exe_dir);
    EXPECT_FALSE(layout.Installed()) << layout.data_dir;
    const fs::path source =
        fs::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" / "LANGUAGE";
    const fs::path built = layout.Shipped_Language_Dir();
    auto names = [](const fs::path &dir) {
        std::set<std::string> out;
        for (const fs::directory_entry &entry : fs::directory_iterator(dir)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".lng" || extension == ".bmp")
                out.insert(entry.path().filename().string());
        }
        return out;
    };
    ASSERT_TRUE(fs::is_directory(built)) << built;
    EXPECT_EQ(names(built), names(source));
    for (const std::string &name : names(source)) {
        SCOPED_TRACE(name);
        const auto a = gx::Read_File_Bytes(source / name);
        const auto b = gx::Read_File_Bytes(built / name);
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_TRUE(*a == *b);
    }
}

// The user guide: beside the build's languages in a build, in the data folder once installed.
TEST(InstallLayoutTest, TheGuideOfABuildAndOfAnInstalledCopy) {
    const gx::test::TempDir temp{"gx_layout"};
    const gx::InstallLayout layout = gx::Install_Layout_Of(temp / "usr" / "bin");
    EXPECT_EQ(layout.Guide_Dir(), layout.build_language_dir.parent_path() / "guide");
    fs::create_directories(layout.data_dir);
    EXPECT_EQ(layout.Guide_Dir(), layout.data_dir / "guide");
    EXPECT_TRUE(gx::Install_Layout_Of({}).Guide_Dir().empty());
}

// The system's data folders from the environment, as the base directory rules read it:
// /usr/local/share first, then the user's data folder, then the listed folders; what is not an
// absolute path is passed over, and an unset or empty variable takes its default.
TEST(InstallLayoutTest, SystemDataFoldersFollowTheEnvironment) {
    struct Case {
        const char *name;
        const char *data_home; // nullptr: unset
        const char *data_dirs; // nullptr: unset
        std::vector<fs::path> expected;
    };
    const Case cases[] = {
        {"defaults", nullptr, nullptr,
         {"/usr/local/share", "/h/.local/share", "/usr/local/share", "/usr/share"}},
        {"set", "/d/home", "/opt/share:/srv/share",
         {"/usr/local/share", "/d/home", "/opt/share", "/srv/share"}},
        {"empty and relative parts", "relative", "",
         {"/usr/local/share", "/h/.local/share", "/usr/local/share", "/usr/share"}},
        {"relative folders of the list", "/d/home", "rel::/opt/share:",
         {"/usr/local/share", "/d/home", "/opt/share"}},
    };
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/h", 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.data_home ? ::setenv("XDG_DATA_HOME", c.data_home, 1) : ::unsetenv("XDG_DATA_HOME");
        c.data_dirs ? ::setenv("XDG_DATA_DIRS", c.data_dirs, 1) : ::unsetenv("XDG_DATA_DIRS");
        EXPECT_EQ(gx::System_Data_Dirs_From_Environment(), c.expected);
    }
    ::setenv("HOME", saved_home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
}

} // namespace
