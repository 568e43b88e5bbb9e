// The user guide's pages (docs/guide) and the HTML the build makes of them: every window of the
// program has its page, every link and picture a page names is there, the getting-started page
// is translated, and the built pages carry the rule tables' field references.
#include "app/editor_registry.h"
#include "common/file_io.h"
#include "project/user_guide.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = GX_GUIDE_SOURCE_DIR;
const fs::path kHtml = GX_GUIDE_HTML_DIR;

std::string Read(const fs::path &file) {
    auto bytes = gx::Read_File_Bytes(file);
    return bytes ? *bytes : std::string();
}

std::vector<fs::path> Files_With(const fs::path &dir, const std::string &extension) {
    std::vector<fs::path> files;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    return files;
}

// The id the build gives a heading: its text in lower case, letters, digits and hyphens.
std::string Slug(const std::string &heading) {
    std::string slug;
    for (char c : heading) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) && u < 0x80)
            slug += static_cast<char>(std::tolower(u));
        else if (c == ' ' || c == '-')
            slug += '-';
    }
    return slug;
}

std::set<std::string> Heading_Ids(const std::string &markdown) {
    std::set<std::string> ids;
    static const std::regex heading(R"re(^#{1,6} ([^\n`<]*)$)re", std::regex::multiline);
    for (auto it = std::sregex_iterator(markdown.begin(), markdown.end(), heading);
         it != std::sregex_iterator(); ++it)
        ids.insert(Slug((*it)[1].str()));
    return ids;
}

TEST(UserGuideTest, EveryWindowOfTheRegistryHasItsPage) {
    for (const gx::EditorDescriptor &editor : gx::Editors()) {
        const fs::path page = kSource / (gx::Guide_Page(editor) + ".md");
        EXPECT_TRUE(fs::is_regular_file(page)) << editor.window << ": " << page;
        EXPECT_EQ(Read(page).rfind("# ", 0), 0u) << page << " opens with its title";
    }
}

// Links name pages of the guide (with a section where the page has that heading) or addresses
// outside it; pictures name files of the guide's folder.
TEST(UserGuideTest, EveryLinkAndPictureResolves) {
    static const std::regex link(R"re((!?)\[[^\]]*\]\(([^)\s]+)\))re");
    int links = 0;
    for (const fs::path &page : Files_With(kSource, ".md")) {
        const std::string text = Read(page);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
             it != std::sregex_iterator(); ++it, ++links) {
            const std::string target = (*it)[2].str();
            SCOPED_TRACE(page.filename().string() + ": " + target);
            if (target.starts_with("https://") || target.starts_with("http://"))
                continue;
            const std::size_t hash = target.find('#');
            const fs::path file = kSource / target.substr(0, hash);
            ASSERT_TRUE(fs::is_regular_file(file));
            EXPECT_EQ(file.extension(), (*it)[1].str() == "!" ? ".png" : ".md");
            if (hash != std::string::npos) {
                EXPECT_TRUE(Heading_Ids(Read(file)).contains(target.substr(hash + 1)));
            }
        }
    }
    EXPECT_GT(links, 100);
}

TEST(UserGuideTest, TheGettingStartedPageIsInTheShippedLanguages) {
    for (const char *code : {"it", "de", "fr"}) {
        const fs::path page = kSource / (std::string("getting-started.") + code + ".md");
        EXPECT_TRUE(fs::is_regular_file(page)) << page;
    }
}

// The build's HTML: a page for every source page, local links to pages that exist, the field
// reference in place of its mark, and the pictures beside the pages.
TEST(UserGuideTest, TheBuiltGuideHoldsEveryPage) {
    static const std::regex href(R"re(href="([^"#]+)(#[^"]*)?")re");
    static const std::regex src(R"re(src="([^"]+)")re");
    for (const fs::path &source : Files_With(kSource, ".md")) {
        const fs::path html = kHtml / source.filename().replace_extension(".html");
        SCOPED_TRACE(html.string());
        const std::string text = Read(html);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("<!-- fields -->"), std::string::npos);
        EXPECT_EQ(text.find(".md\""), std::string::npos) << "a link still names a source page";
        for (const std::regex &attribute : {href, src})
            for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute);
                 it != std::sregex_iterator(); ++it) {
                const std::string target = (*it)[1].str();
                if (!target.starts_with("http")) {
                    EXPECT_TRUE(fs::is_regular_file(kHtml / target)) << target;
                }
            }
    }
    // A rule table's page carries its columns, made from the schema and the texts.
    const std::string knx = Read(kHtml / "TFKNXAccess.html");
    EXPECT_NE(knx.find("<th>The check says</th>"), std::string::npos);
    const std::string opc = Read(kHtml / "TFOPC_UA_Server_Access.html");
    EXPECT_NE(opc.find("<td>Name</td>"), std::string::npos) << opc;
}

// The page a window opens: the translation of the chosen language where there is one, else
// the English page; nothing where the guide is not.
TEST(UserGuideTest, APageIsOpenedInTheLanguageWhereTranslated) {
    EXPECT_EQ(gx::Guide_Page_File(kHtml, "getting-started", "it"),
              kHtml / "getting-started.it.html");
    EXPECT_EQ(gx::Guide_Page_File(kHtml, "TFOPC_UA_Server_Access", "de"),
              kHtml / "TFOPC_UA_Server_Access.html");
    EXPECT_EQ(gx::Guide_Page_File(kHtml, "getting-started", ""), kHtml / "getting-started.html");
    EXPECT_TRUE(gx::Guide_Page_File(kHtml, "no-such-page", "it").empty());
    EXPECT_TRUE(gx::Guide_Page_File({}, "getting-started", "it").empty());
}

} // namespace
