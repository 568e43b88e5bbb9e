#include "common/file_io.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const gx::test::TempDir m_dir{"gx_file_io"};
};

// What may stand under a document's name, and how reading it must end.
struct NameCase {
    const char *what;
    std::function<void(const fs::path &)> make;
    const char *reason; // nullptr: counts as missing
};

TEST_F(FileIoTest, AnExistingNameThatCannotBeReadIsAFailureWithTheReason) {
    const std::vector<NameCase> cases = {
        {"nothing", [](const fs::path &) {}, nullptr},
        {"a dangling symbolic link", [](const fs::path &p) { fs::create_symlink("gone.xml", p); },
         nullptr},
        {"a folder", [](const fs::path &p) { fs::create_directory(p); }, "Is a directory"},
        {"a symbolic link loop", [](const fs::path &p) { fs::create_symlink(p.filename(), p); },
         "Too many levels of symbolic links"},
        {"a pipe", [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a link to a folder", [](const fs::path &p) { fs::create_symlink("/", p); },
         "Is a directory"},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = m_dir / "doc.xml";
        fs::remove_all(path);
        c.make(path);
        const auto read = gx::Read_File_If_Present(path);
        if (c.reason == nullptr) {
            ASSERT_TRUE(read.ok()) << read.error();
            EXPECT_FALSE(read->has_value());
            EXPECT_NE(gx::Read_File_Bytes(path).error().find("No such file or directory"),
                      std::string::npos);
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), gx::Path_Text(path) + " cannot be read: " + c.reason);
    }
}

TEST_F(FileIoTest, APermissionDeniedIsReportedAsSuch) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: permissions do not keep root from reading";
    const fs::path path = m_dir / "doc.xml";
    ASSERT_TRUE(gx::Write_File_Atomic(path, "x"));
    fs::permissions(path, fs::perms::none);
    const auto read = gx::Read_File_If_Present(path);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("Permission denied"), std::string::npos);
}

// Reading into memory of the caller's: the whole file with room to spare, an empty file, and
// no memory given.
TEST_F(FileIoTest, ReadingIntoMemoryOfTheCallerTakesTheWholeFileOrFails) {
    const fs::path path = m_dir / "doc.xml";
    for (const std::string &content :
         {std::string("<a/>"), std::string(10000, 'x'), std::string()}) {
        ASSERT_TRUE(gx::Write_File_Atomic(path, content));
        std::vector<char> block;
        const auto read = gx::Read_File_Into(path, [&block](std::size_t size) {
            block.resize(size);
            return block.data();
        });
        ASSERT_TRUE(read.ok()) << read.error();
        ASSERT_TRUE(read->has_value());
        EXPECT_EQ(std::string(block.data(), **read), content);
    }
    const auto refused = gx::Read_File_Into(path, [](std::size_t) { return nullptr; });
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), gx::Path_Text(path) + " cannot be read: Cannot allocate memory");
    const auto missing =
        gx::Read_File_Into(m_dir / "none.xml", [](std::size_t) -> char * { return nullptr; });
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());
}

TEST_F(FileIoTest, AFailedReplaceGivesTheRealCauseAndLeavesNoTemporary) {
    const fs::path target = m_dir / "doc.xml";
    fs::create_directories(target / "inside");
    const gx::Status written = gx::Write_File_Atomic(target, "new");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("doc.xml"), std::string::npos);
    EXPECT_NE(written.error().find("Is a directory"), std::string::npos) << written.error();
    EXPECT_EQ(written.error().find("Success"), std::string::npos);
    EXPECT_EQ(Names(), std::vector<std::string>{"doc.xml"});
}

// A rename would put a regular file in the place of a pipe (its reader waits on, the data
// goes nowhere) or of a device node (as root: /dev/null or /dev/full replaced for everyone).
// Such a target, reached directly or through a link, is refused and stays what it was.
TEST_F(FileIoTest, ATargetThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    struct TargetCase {
        const char *what;
        std::function<void(const fs::path &)> make;
        std::string reason;
        fs::file_type stays; // what the name (the link followed) still is afterwards
    };
    // As root a fault here would replace the device node itself: the link then leads to a node
    // of the test's own, with the numbers of /dev/null.
    const fs::path null_device = ::geteuid() == 0 ? m_dir / "null" : fs::path("/dev/null");
    const std::vector<TargetCase> cases = {
        {"a named pipe", [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a named pipe, not a regular file, and is left as it is", fs::file_type::fifo},
        {"a link to a named pipe",
         [this](const fs::path &p) {
             ASSERT_EQ(::mkfifo((m_dir / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", p);
         },
         "it leads to " + gx::Path_Text(m_dir / "pipe") +
             ", a named pipe, not a regular file, and is left as it is",
         fs::file_type::fifo},
        {"a link to a device node", [&](const fs::path &p) { fs::create_symlink(null_device, p); },
         "it leads to " + gx::Path_Text(null_device) +
             ", a character device, not a regular file, and is left as it is",
         fs::file_type::character},
        {"an empty folder", [](const fs::path &p) { fs::create_directory(p); }, "Is a directory",
         fs::file_type::directory},
    };
    for (const TargetCase &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir.path());
        fs::create_directories(m_dir.path());
        if (::geteuid() == 0)
            ASSERT_EQ(::mknod(null_device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        const fs::path target = m_dir / "export.csv";
        c.make(target);
        const std::vector<std::string> before = Names();
        const gx::Status written = gx::Write_File_Atomic(target, "new");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), "Cannot write " + gx::Path_Text(target) + ": " + c.reason);
        EXPECT_EQ(fs::status(target).type(), c.stays);
        EXPECT_EQ(Names(), before);
        // In a set of files, no file is replaced when one of them is refused.
        const fs::path other = m_dir / "other.csv";
        std::ofstream(other) << "old";
        EXPECT_FALSE(gx::Write_Files_Atomic({{other, "new"}, {target, "new"}}));
        EXPECT_EQ(gx::test::File_Text(other), "old");
        EXPECT_EQ(fs::status(target).type(), c.stays);
        fs::remove(other);
    }
}

TEST_F(FileIoTest, AReplacedFileKeepsItsPermissionsAndItsSymbolicLink) {
    const fs::path real = m_dir / "real.xml";
    const fs::path link = m_dir / "doc.xml";
    ASSERT_TRUE(gx::Write_File_Atomic(real, "old"));
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.xml", link);

    ASSERT_TRUE(gx::Write_File_Atomic(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(gx::test::File_Text(real), "new");
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.xml", "real.xml"}));
}

// A folder that came from elsewhere may hold links: a save into it follows a link only while
// it stays inside the folder; one that leads out is refused and nothing outside changes.
TEST_F(FileIoTest, ALinkThatLeadsOutOfTheFolderIsRefused) {
    const fs::path conf = m_dir / "conf";
    const fs::path elsewhere = m_dir / "elsewhere";
    fs::create_directories(conf / "bin");
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "notes.txt") << "notes";
    struct LinkCase {
        const char *what;
        fs::path written;           // the path the writer is given
        std::function<void()> make; // the link on the way
        bool refused;
    };
    const std::vector<LinkCase> cases = {
        {"file link out", conf / "bin" / "bank1.bin",
         [&] { fs::create_symlink("../../elsewhere/notes.txt", conf / "bin" / "bank1.bin"); },
         true},
        {"absolute file link out", conf / "a.xml",
         [&] { fs::create_symlink(elsewhere / "notes.txt", conf / "a.xml"); }, true},
        {"linked folder out", conf / "out" / "notes.txt",
         [&] { fs::create_symlink(elsewhere, conf / "out"); }, true},
        {"link inside", conf / "b.xml",
         [&] {
             std::ofstream(conf / "b.real") << "old";
             fs::create_symlink("b.real", conf / "b.xml");
         },
         false},
    };
    for (const LinkCase &c : cases) {
        c.make();
        const gx::Status written = gx::Write_File_Atomic(c.written, "new", conf);
        EXPECT_EQ(!written, c.refused) << c.what;
        if (c.refused)
            EXPECT_NE(written.error().find("leads out of the folder"), std::string::npos)
                << written.error();
        EXPECT_EQ(gx::test::File_Text(elsewhere / "notes.txt"), "notes") << c.what;
    }
    EXPECT_EQ(gx::test::File_Text(conf / "b.real"), "new");
    // Without a folder to stay in (a file the user chose), a link is followed as before.
    ASSERT_TRUE(gx::Write_File_Atomic(conf / "a.xml", "chosen"));
    EXPECT_EQ(gx::test::File_Text(elsewhere / "notes.txt"), "chosen");
}

// The new content goes into a temporary file beside the target first; a folder where none can
// be made (the system's /proc, where no file can be created, even by root) is the reason given,
// not a reason about the target itself.
TEST_F(FileIoTest, ATemporaryFileThatCannotBeMadeIsReportedAsSuch) {
    const fs::path target = "/proc/version";
    if (!fs::exists(target))
        GTEST_SKIP() << "no /proc on this system";
    const gx::Status written = gx::Write_File_Atomic(target, "new");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("no temporary file can be made in /proc"), std::string::npos)
        << written.error();
}

TEST_F(FileIoTest, TemporariesOfAnEndedRunAreRemovedThoseOfARunningOneKept) {
    const fs::path target = m_dir / "doc.xml";
    // Process 999999999 cannot exist; the parent of this test does.
    const std::string ended = ".doc.xml.999999999-17.tmp";
    const std::string ended_backup = ".doc.xml.999999999-18.old.tmp";
    const std::string older_version = "doc.xml.tmp123456";
    const std::string running = ".doc.xml." + std::to_string(::getppid()) + "-5.tmp";
    const std::string other_file = ".other.xml.999999999-1.tmp";
    for (const std::string &name : {ended, ended_backup, older_version, running, other_file})
        std::ofstream(m_dir / name) << "left";

    ASSERT_TRUE(gx::Write_File_Atomic(target, "new"));
    EXPECT_EQ(Names(), (std::vector<std::string>{running, other_file, "doc.xml"}));
}

TEST_F(FileIoTest, FilesThatBelongTogetherAreAllReplacedOrNone) {
    const fs::path bank1 = m_dir / "bank1.bin";
    const fs::path bank2 = m_dir / "bank2.bin";
    ASSERT_TRUE(gx::Write_Files_Atomic({{bank1, "old 1"}, {bank2, "old 2"}}));
    ASSERT_TRUE(gx::Write_Files_Atomic({{bank1, "new 1"}, {bank2, "new 2"}}));
    EXPECT_EQ(gx::test::File_Text(bank1), "new 1");
    EXPECT_EQ(gx::test::File_Text(bank2), "new 2");

    // The second cannot be replaced: the first keeps its old content.
    fs::remove(bank2);
    fs::create_directories(bank2 / "inside");
    const gx::Status written = gx::Write_Files_Atomic({{bank1, "newer 1"}, {bank2, "newer 2"}});
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("bank2.bin"), std::string::npos) << written.error();
    EXPECT_EQ(gx::test::File_Text(bank1), "new 1");
    EXPECT_EQ(Names(), (std::vector<std::string>{"bank1.bin", "bank2.bin"}));

    // A first file that did not exist before does not exist after.
    fs::remove(bank1);
    ASSERT_FALSE(gx::Write_Files_Atomic({{bank1, "newer 1"}, {bank2, "newer 2"}}));
    EXPECT_EQ(Names(), std::vector<std::string>{"bank2.bin"});
}

TEST(FileNameTest, OnlyANameThatStaysInsideItsFolderIsPlain) {
    for (const char *name : {"English", "Deutsch (CH)", "a..b", ".hidden", "x.lng"})
        EXPECT_TRUE(gx::Is_Plain_File_Name(name)) << name;
    const std::vector<std::string> refused = {"",    ".",    "..",          "../English",
                                              "a/b", "a\\b", "/etc/passwd", std::string("a\0b", 3)};
    for (const std::string &name : refused)
        EXPECT_FALSE(gx::Is_Plain_File_Name(name)) << name;
}

} // namespace
