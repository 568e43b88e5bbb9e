#include "device/bank_record.h"

#include "common/file_io.h"
#include "device/device_image.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Two compiles of a configuration: before its parameters were saved, and after that with a
// variable added (both banks differ).
gx::DeviceImage Image(bool newer) {
    gx::ImageSource source;
    if (newer) {
        source.has_params = true;
        source.param = [](std::string_view) { return std::nullopt; };
        source.rows.push_back({"Y", "Int16", "0", "2", "Temp", "Read/Write"});
    }
    auto image = gx::Compile_Image(source);
    EXPECT_TRUE(image.ok());
    return *image;
}

class BankRecordTest : public ::testing::Test {
protected:
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }
    // The pair of m_bin reads back as `bank1` and `bank2`, with a record or without, and the
    // update's check lets it pass.
    void Expect_Pair(const std::string &bank1, const std::string &bank2, bool recorded) {
        const auto pair = gx::Read_Bank_Pair(m_bin);
        ASSERT_TRUE(pair.ok()) << pair.error();
        EXPECT_EQ(pair->recorded, recorded);
        EXPECT_EQ(pair->bank1, bank1);
        EXPECT_EQ(pair->bank2, bank2);
        EXPECT_TRUE(gx::Check_Bank_Pair(m_bin));
    }
    void Put(const char *name, const std::string &bytes) {
        fs::create_directories(m_bin);
        ASSERT_TRUE(gx::Write_File_Atomic(m_bin / name, bytes));
    }

    const gx::test::TempDir m_conf{"gx_bank_record"};
    const fs::path m_bin = m_conf / "bin";
    const gx::DeviceImage m_old = Image(false);
    const gx::DeviceImage m_new = Image(true);
};

TEST_F(BankRecordTest, ACompiledPairReadsBackAsRecorded) {
    ASSERT_TRUE(gx::Write_Device_Image(m_new, m_conf.path()));
    const auto record = gx::Read_File_Bytes(m_bin / "banks.txt");
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(*record, gx::Bank_Record_Text(m_new.bank1, m_new.bank2));
    EXPECT_TRUE(record->starts_with("bank1.bin 2048 ")) << *record;
    EXPECT_NE(record->find("\nbank2.bin " + std::to_string(m_new.bank2.size()) + " "),
              std::string::npos)
        << *record;

    Expect_Pair(m_new.bank1, m_new.bank2, true);
}

// The states a compile of the new image over the old one can stop in (the record is replaced
// first, then bank1.bin, then bank2.bin), and a record edited by hand: each is refused by the
// reader and by the update's check, naming what differs.
TEST_F(BankRecordTest, APairTornByAnInterruptedCompileIsRefused) {
    const std::string not_as_recorded = gx::Text(1484);
    const std::string unreadable = gx::Text(1485);
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::string message;
    };
    const Case cases[] = {
        {"stopped after the record",
         [&] { Put("banks.txt", gx::Bank_Record_Text(m_new.bank1, m_new.bank2)); },
         not_as_recorded + "bank1.bin, bank2.bin"},
        {"stopped after bank1.bin",
         [&] {
             Put("banks.txt", gx::Bank_Record_Text(m_new.bank1, m_new.bank2));
             Put("bank1.bin", m_new.bank1);
         },
         not_as_recorded + "bank2.bin"},
        {"a new bank1.bin beside the old pair's record", [&] { Put("bank1.bin", m_new.bank1); },
         not_as_recorded + "bank1.bin"},
        {"bank2.bin gone", [&] { fs::remove(m_bin / "bank2.bin"); }, not_as_recorded + "bank2.bin"},
        {"a record that is none",
         [&] { Put("banks.txt", "bank2.bin 33 00000000\nbank1.bin 2048 00000000\n"); },
         unreadable + (m_bin / "banks.txt").string()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_bin);
        ASSERT_TRUE(gx::Write_Device_Image(m_old, m_conf.path()));
        c.arrange();
        const gx::Status checked = gx::Check_Bank_Pair(m_bin);
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error(), c.message);
        const auto read = gx::Read_Bank_Pair(m_bin);
        ASSERT_FALSE(read.ok());
        if (fs::exists(m_bin / "bank2.bin")) {
            EXPECT_EQ(read.error(), c.message);
        }
    }
}

// After a refused compile the banks of an earlier one, recorded or not, one of them missing or
// not, are refused by the reader and by the update's check with the same message naming the
// folder, until the next compile writes a pair of its own. A folder without banks gets no mark.
TEST_F(BankRecordTest, BanksMarkedStaleByARefusedCompileAreRefusedUntilTheNextCompile) {
    const std::string stale = gx::Text(2456) + m_bin.string();
    struct Case {
        const char *name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a recorded pair", [&] { ASSERT_TRUE(gx::Write_Device_Image(m_old, m_conf.path())); }},
        {"a pair without record",
         [&] {
             Put("bank1.bin", m_old.bank1);
             Put("bank2.bin", m_old.bank2);
         }},
        {"bank1.bin alone", [&] { Put("bank1.bin", m_old.bank1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_bin);
        c.arrange();
        ASSERT_TRUE(gx::Mark_Bank_Pair_Stale(m_bin));
        const gx::Status checked = gx::Check_Bank_Pair(m_bin);
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error(), stale);
        const auto read = gx::Read_Bank_Pair(m_bin);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), stale);
        // The banks themselves are left as they were.
        EXPECT_EQ(gx::Read_File_Bytes(m_bin / "bank1.bin").value(), m_old.bank1);

        ASSERT_TRUE(gx::Write_Device_Image(m_new, m_conf.path()));
        Expect_Pair(m_new.bank1, m_new.bank2, true);
    }

    fs::remove_all(m_bin);
    ASSERT_TRUE(gx::Mark_Bank_Pair_Stale(m_bin));
    EXPECT_FALSE(fs::exists(m_bin / "banks.txt"));
}

// A pair written before the record existed is read as it is, and said to be unverified; the
// update's check lets it pass, as before.
TEST_F(BankRecordTest, APairWithoutRecordIsReadUnverified) {
    Put("bank1.bin", m_new.bank1);
    Put("bank2.bin", m_old.bank2);
    Expect_Pair(m_new.bank1, m_old.bank2, false);
    EXPECT_EQ(gx::Unrecorded_Bank_Pair_Note(), gx::Text(1486));

    // Nothing compiled at all: the reader names the missing bank, the check leaves it to the
    // uploader.
    fs::remove_all(m_bin);
    const auto none = gx::Read_Bank_Pair(m_bin);
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error().find("bank1.bin cannot be read"), std::string::npos) << none.error();
    EXPECT_TRUE(gx::Check_Bank_Pair(m_bin));
}

} // namespace
