// The languages the repository ships (data/LANGUAGE): each file is a whole translation that
// passes what `gx114 lang check` asks of one (its glossary and, in French, the typography
// included), names a language whose toolkit texts can follow, and has a glossary and a flag;
// every flag is a picture of the size the language page shows.
#include "common/file_io.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "support/temp_dir.h"
#include "text/default_texts.h"
#include "text/french_typography.h"
#include "text/glossary.h"
#include "text/language_code.h"
#include "text/language_file.h"
#include "text/text_table.h"
#include "text/translation_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// The icon size of the language page's picture buttons (src/app/ui/soft_options_window.cpp).
constexpr int kFlagSize = 44;

fs::path Shipped_Dir() {
    // The repository's data/LANGUAGE folder, found two directory levels above the test data
    // folder.
    return fs::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" / "LANGUAGE";
}

std::vector<fs::path> Shipped(const std::string &extension) {
    std::vector<fs::path> out;
    for (const fs::directory_entry &entry : fs::directory_iterator(Shipped_Dir())) {
        if (entry.path().extension() == extension)
            out.push_back(entry.path());
    }
    // Directory iteration order is unspecified, so the list is sorted to give a fixed order for
    // failures and comparisons.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Read(const fs::path &path) {
    // A file that cannot be read fails the test but yields an empty string, so the checks that
    // follow still run and report.
    const auto bytes = gx::Read_File_Bytes(path);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes ? *bytes : std::string();
}

TEST(ShippedFilesTest, EveryLanguageFileIsAWholeCleanTranslation) {
    const std::vector<fs::path> files = Shipped(".lng");
    if (files.empty())
        GTEST_SKIP() << "no language file in " << Shipped_Dir();
    for (const fs::path &file : files) {
        const std::string name = gx::Path_Text(file.stem());
        SCOPED_TRACE(name);
        const std::string bytes = Read(file);
        EXPECT_TRUE(gx::Is_Valid_Utf8(bytes));
        const std::vector<gx::LngLine> lines =
            gx::Parse_Lng_Text(gx::Decode_Text_File(bytes), gx::TextTable::kSize);
        // The raw lines are kept to quote any line the parser did not take as an entry.
        // line_number is 1-based, hence the minus one.
        const std::vector<std::string> raw = gx::Split_Lines(gx::Decode_Text_File(bytes));
        std::set<int> set;
        for (const gx::LngLine &line : lines) {
            if (line.kind == gx::LngLine::Kind::Entry) {
                set.insert(line.index);
                continue;
            }
            const std::string &text = raw[static_cast<std::size_t>(line.line_number - 1)];
            // Any line that is not an entry must be blank. A comment or a malformed line that
            // would be silently skipped fails here.
            EXPECT_TRUE(text.find_first_not_of(" \t") == std::string::npos)
                << "line " << line.line_number << " is ignored: " << text;
        }
        // Every index that has an English default must be set somewhere in the file, so a
        // translation that leaves entries out does not pass.
        for (const gx::DefaultText &entry : gx::Default_Text_Entries())
            EXPECT_TRUE(set.contains(entry.index)) << "entry " << entry.index << " is missing";
        const auto entries = gx::Final_Entries(lines);
        for (const gx::TranslatedEntry &e : gx::Still_English(entries, name))
            ADD_FAILURE() << "entry " << e.index << " is still English: " << e.text;
        for (const gx::FormDifference &d : gx::Form_Differences(entries))
            ADD_FAILURE() << "entry " << d.index << " differs from English in form: \"" << d.english
                          << "\" / \"" << d.translated << "\"";
        const gx::Glossary glossary =
            gx::Parse_Glossary(gx::Decode_Text_File(Read(gx::Glossary_Path_Of(file))));
        EXPECT_FALSE(glossary.concepts.empty()) << "no glossary";
        for (const std::string &problem : glossary.problems)
            ADD_FAILURE() << "glossary " << problem;
        for (const gx::GlossaryBreach &b : gx::Glossary_Breaches(entries, glossary))
            ADD_FAILURE() << "entry " << b.index << " breaks the glossary on " << b.word;
        // Typography is checked only for the language whose code is "fr". Every language must
        // still have a code, as checked below.
        if (gx::Language_Code(name) == "fr")
            for (const gx::TypographyBreach &b : gx::French_Typography_Breaches(entries))
                ADD_FAILURE() << "entry " << b.index << ": " << b.mark << " wants " << b.expected
                              << ": " << b.context;
        EXPECT_FALSE(gx::Language_Code(name).empty()) << "the toolkit's texts cannot follow it";
        EXPECT_TRUE(fs::is_regular_file(Shipped_Dir() / (file.stem().string() + ".bmp")))
            << "no flag";
    }
}

// Reads size bytes at offset at as a little-endian unsigned number, taking the highest byte first
// and shifting left. For example, bytes 36 00 00 00 give 54. The caller must keep at + size within
// bytes.
std::uint32_t Le(const std::string &bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// 24-bit pictures with the plain header, of the page's icon size, so that nothing is scaled.
TEST(ShippedFilesTest, FlagsAreTwentyFourBitPicturesOfTheIconSize) {
    EXPECT_TRUE(fs::is_regular_file(Shipped_Dir() / "DefaultFlag.bmp"));
    // Each 24-bit pixel takes 3 bytes and each row is padded to a multiple of 4. For 44 pixels
    // that is 132 bytes with no padding, so a file is 54 + 132 × 44 = 5862 bytes.
    const std::size_t row = (kFlagSize * 3 + 3) / 4 * 4;
    for (const fs::path &flag : Shipped(".bmp")) {
        SCOPED_TRACE(flag.filename().string());
        const std::string bytes = Read(flag);
        // Stops at a wrong size before Le reads header offsets that might lie past the end.
        ASSERT_EQ(bytes.size(), 54 + row * kFlagSize);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        // The header's file-size field must match the real length. The fields after it check the
        // pixel offset, the 40-byte info header, a 44 × 44 size, one plane, 24 bits and no
        // compression.
        EXPECT_EQ(Le(bytes, 2, 4), bytes.size());
        EXPECT_EQ(Le(bytes, 10, 4), 54u); // pixels right after the headers
        EXPECT_EQ(Le(bytes, 14, 4), 40u); // BITMAPINFOHEADER
        EXPECT_EQ(Le(bytes, 18, 4), static_cast<std::uint32_t>(kFlagSize));
        EXPECT_EQ(Le(bytes, 22, 4), static_cast<std::uint32_t>(kFlagSize));
        EXPECT_EQ(Le(bytes, 26, 2), 1u);
        EXPECT_EQ(Le(bytes, 28, 2), 24u);
        EXPECT_EQ(Le(bytes, 30, 4), 0u); // not compressed
    }
}

// The committed flags are what tools/draw-flags.py draws.
TEST(ShippedFilesTest, FlagsAreTheDrawingScriptsPictures) {
    // The check runs through the shell's "command -v", so it needs a POSIX shell. Without python3
    // the test is skipped, not failed.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed, which runs tools/draw-flags.py";
    const gx::test::TempDir out{"gx_flags"};
    const fs::path script = Shipped_Dir().parent_path().parent_path() / "tools" / "draw-flags.py";
    const std::string command =
        "python3 '" + script.string() + "' '" + out.path().string() + "' >/dev/null";
    // The script draws into a fresh temporary folder and must exit with status 0.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t drawn = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(out.path())) {
        SCOPED_TRACE(entry.path().filename().string());
        ++drawn;
        // Each drawn file must exist among the shipped flags and match it byte for byte.
        EXPECT_EQ(Read(entry.path()), Read(Shipped_Dir() / entry.path().filename()));
    }
    // With every drawn flag matched by name, an equal count means no shipped flag lacks a drawing.
    EXPECT_EQ(drawn, Shipped(".bmp").size());
}

} // namespace
