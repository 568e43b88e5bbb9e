/*
 * Lists, finds, creates and opens configuration folders under the projects folder held in
 * AppState. Names are compared without regard to ASCII case throughout, so creation refuses a name
 * that matches any listed folder in another case. Creating and opening both end by setting the
 * configuration name and folder in the state and then calling Set_Files on that folder. That call
 * must come after Conf_Dir is assigned.
 */
#include "app/configurations.h"

#include "app/configuration_model.h"
#include "common/file_io.h"
#include "common/text_util.h"
#include "project/model_profile.h"
#include "text/text_table.h"

#include <algorithm>
#include <system_error>

namespace gx {

namespace fs = std::filesystem;

bool Is_Safe_Configuration_Name(const std::string &name) {
    return Is_Plain_File_Name(name);
}

std::vector<std::string> List_Configurations(const fs::path &projects_dir) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(projects_dir, ec);
    // A missing or unreadable projects folder gives an empty list rather than an error.
    if (ec)
        return names;
    for (const fs::directory_entry &entry : it) {
        std::error_code entry_ec;
        // The non-throwing overload skips entries whose type cannot be read instead of ending the
        // listing.
        if (entry.is_directory(entry_ec))
            names.push_back(Path_Text(entry.path().filename()));
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        // Names equal apart from case are ordered by plain byte comparison, so "Ab" comes before
        // "aB" ('A' is 0x41, 'a' is 0x61), which keeps the order total and repeatable.
        if (Equals_Ignore_Case_Ascii(a, b))
            return a < b;
        return Less_Ignore_Case_Ascii(a, b);
    });
    return names;
}

int Search_Open_Conf(const std::vector<std::string> &names, const std::string &name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (Equals_Ignore_Case_Ascii(names[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

constexpr int kTextNotValid = 105;
constexpr int kTextExists = 106;
constexpr int kTextEmpty = 107;

CheckFailure Name_Failure(int text) {
    return {.field = "E_New_Proj", .text = text, .message = Text(text)};
}

} // namespace

std::optional<CheckFailure> Create_Configuration(AppState &state, const std::string &name) {
    if (name.empty())
        return Name_Failure(kTextEmpty);
    if (!Is_Safe_Configuration_Name(name))
        return Name_Failure(kTextNotValid);
    const fs::path dir = state.Projects_Dir / Path_From_Utf8(name);
    std::error_code ec;
    if (fs::exists(dir, ec))
        return Name_Failure(kTextExists);
    // A folder that differs only in letter case counts as existing, as on a file system
    // that ignores case.
    for (const std::string &existing : List_Configurations(state.Projects_Dir)) {
        if (Equals_Ignore_Case_Ascii(existing, name))
            return Name_Failure(kTextExists);
    }
    // create_directory returns false when the folder already exists, for example when it appeared
    // between the checks; that case is also reported as not valid.
    if (!fs::create_directory(dir, ec) || ec)
        return Name_Failure(kTextNotValid);
    fs::create_directories(dir / kBinFolder, ec); // a failure here is not reported
    // The model it is made for, so that another model asks before opening it. Without the
    // record it opens as a configuration of an older version does.
    (void)Record_Configuration_Model(dir, kModelProfile.model_code);
    state.settings.Conf_Name = name;
    state.Conf_Dir = dir;
    state.files.Set_Files(state.Conf_Dir);
    return std::nullopt;
}

void Open_Configuration(AppState &state, const std::string &name) {
    state.settings.Conf_Name = name;
    // An empty name clears the folder instead of pointing at the projects folder itself.
    state.Conf_Dir = name.empty() ? fs::path() : state.Projects_Dir / Path_From_Utf8(name);
    state.files.Set_Files(state.Conf_Dir);
}

std::string Current_Configuration_Folder(const AppState &state) {
    if (state.Conf_Dir.empty())
        return {};
    return Path_Text(state.Conf_Dir.filename());
}

} // namespace gx
