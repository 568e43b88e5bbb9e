#include "common/file_io.h"
#include "project/configuration_lock.h"
#include "project/document_stamp.h"
#include "project/guarded_save.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace gx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TwoWritersTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
    const test::TempDir dir{"gx_two_writers"};
};

// A second writer waits for the first; one that waits in vain is told who holds the
// configuration and that nothing was written.
TEST_F(TwoWritersTest, TheLockIsTakenInTurnAndARefusalNamesTheHolder) {
    auto first = ConfigurationLock::Take(dir.path(), "gx114 table import", 1s);
    ASSERT_TRUE(first) << first.error();
    EXPECT_TRUE(first->Held());

    const auto refused = ConfigurationLock::Take(dir.path(), "gx114 compile", 100ms);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), Fill_Words(Text_Format(1619, {::getpid()}),
                                          {Path_Text(dir.path()), "gx114 table import"}));

    // The waiting writer gets the lock once the first lets it go.
    std::atomic<bool> taken = false;
    std::thread second([&] {
        auto lock = ConfigurationLock::Take(dir.path(), "gx114 compile", 5s);
        taken = lock.ok() && lock->Held();
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(taken);
    first = Failure{"released"};
    second.join();
    EXPECT_TRUE(taken);

    // A released lock names nobody: a later refusal never names a writer that has finished.
    EXPECT_EQ(*Read_File_Bytes(dir / std::string(kConfigurationLockFileName)), "");
}

// A folder where no lock file can be made takes the lock without holding anything: the write
// that follows fails there and says why. No folder at all never locks the current one.
TEST_F(TwoWritersTest, AFolderWithoutALockFileLocksNothing) {
    const auto lock = ConfigurationLock::Take(dir / "missing", "gx114 compile", 100ms);
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->Held());
    EXPECT_FALSE(fs::exists(dir / "missing"));
    const auto none = ConfigurationLock::Take(fs::path(), "gx114 compile", 100ms);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->Held());
    EXPECT_FALSE(fs::exists(std::string(kConfigurationLockFileName)));
}

// The stamp tells a change of content, a document that came or went, and not a file only
// touched.
TEST_F(TwoWritersTest, AStampTellsChangedContentNotATouch) {
    const fs::path document = dir / "ParGen.xml";
    const DocumentStamp absent = Stamp_Document(document);
    EXPECT_FALSE(Document_Changed_Since(document, absent));

    ASSERT_TRUE(Write_File_Atomic(document, "<Par_Gen/>"));
    EXPECT_TRUE(Document_Changed_Since(document, absent)); // came
    const DocumentStamp loaded = Stamp_Document(document);
    EXPECT_FALSE(Document_Changed_Since(document, loaded));

    ASSERT_TRUE(Write_File_Atomic(document, "<Par_Gen/>")); // same bytes, new time
    EXPECT_FALSE(Document_Changed_Since(document, loaded));
    ASSERT_TRUE(Write_File_Atomic(document, "<Par_Gen></Par_Gen>"));
    EXPECT_TRUE(Document_Changed_Since(document, loaded));
    // The same size, written within the same clock tick: the bytes still tell.
    const DocumentStamp second = Stamp_Document(document);
    ASSERT_TRUE(Write_File_Atomic(document, "<Par_Gen></Par_Ge_>"));
    EXPECT_TRUE(Document_Changed_Since(document, second));

    fs::remove(document);
    EXPECT_TRUE(Document_Changed_Since(document, second)); // went
}

// The save of a window: a document another hand changed since it was loaded is left as it is
// until the caller says to overwrite it; the save is refused while another writer holds the
// configuration.
TEST_F(TwoWritersTest, AGuardedSaveLeavesAChangedDocumentUntilToldToOverwrite) {
    const fs::path document = dir / "OPC_UA_Server.xml";
    ASSERT_TRUE(Write_File_Atomic(document, "loaded"));
    const DocumentStamp loaded = Stamp_Document(document);
    ASSERT_TRUE(Write_File_Atomic(document, "imported by a script"));
    int writes = 0;
    const auto write = [&] {
        ++writes;
        return Write_File_Atomic(document, "the window's");
    };

    GuardedSave saved = Save_Guarded(dir.path(), document, loaded, false, "window", 1s, write);
    EXPECT_EQ(saved.end, GuardedSaveEnd::ChangedOnDisk);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(*Read_File_Bytes(document), "imported by a script");

    {
        const auto other = ConfigurationLock::Take(dir.path(), "gx114 table import", 1s);
        ASSERT_TRUE(other);
        saved = Save_Guarded(dir.path(), document, loaded, true, "window", 50ms, write);
        EXPECT_EQ(saved.end, GuardedSaveEnd::Failed);
        EXPECT_NE(saved.message.find("gx114 table import"), std::string::npos) << saved.message;
        EXPECT_EQ(writes, 0);
    }

    saved = Save_Guarded(dir.path(), document, loaded, true, "window", 1s, write);
    EXPECT_EQ(saved.end, GuardedSaveEnd::Saved);
    EXPECT_EQ(*Read_File_Bytes(document), "the window's");
    // What was written is what the next save must find.
    EXPECT_FALSE(Document_Changed_Since(document, saved.stamp));
    saved = Save_Guarded(dir.path(), document, saved.stamp, false, "window", 1s, write);
    EXPECT_EQ(saved.end, GuardedSaveEnd::Saved);
    EXPECT_EQ(writes, 2);
}

} // namespace
} // namespace gx
