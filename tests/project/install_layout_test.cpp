#include "project/install_layout.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    EXPECT_FALSE(layout.Installed());
}

} // namespace
