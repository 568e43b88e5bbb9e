#include "app/startup.h"

#include "app/configuration_model.h"
#include "app/configurations.h"
#include "common/file_io.h"
#include "project/model_profile.h"
#include "text/language.h"

#include <fstream>
#include <system_error>

namespace gx {

namespace fs = std::filesystem;

namespace {

// "The workspace could not be made whole: settings, configurations and languages may not be
// kept. The folders that are missing:"
constexpr int kTextWorkspaceProblem = 1626;

bool Can_Create_Files_In(const fs::path &dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return false;
    const fs::path probe = dir / ".gx114-write-probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
    }
    fs::remove(probe, ec);
    return true;
}

} // namespace

fs::path Choose_Work_Dir(const fs::path &exe_dir, const fs::path &per_user_dir, bool installed) {
    if (per_user_dir.empty() || (!installed && Can_Create_Files_In(exe_dir)))
        return exe_dir;
    std::error_code ec;
    fs::create_directories(per_user_dir, ec);
    return per_user_dir;
}

std::vector<std::string> Prepare_Workspace(AppState &state, const fs::path &work_dir) {
    state.Work_Dir = work_dir;
    state.Master_Dir = work_dir / "MASTER";
    state.Projects_Dir = work_dir / "PROJECTS";
    state.Language_Dir = work_dir / "LANGUAGE";
    std::vector<std::string> problems;
    for (const fs::path &dir : {state.Master_Dir, state.Projects_Dir, state.Language_Dir}) {
        std::error_code ec;
        if (fs::is_directory(dir, ec))
            continue;
        // The folder that is missing on the way is the one to name (a workspace that could
        // not be made names the workspace).
        const bool parent_missing = !fs::exists(work_dir, ec);
        if (!parent_missing && fs::create_directory(dir, ec) && !ec)
            continue;
        // A LANGUAGE folder that cannot be made in a workspace that is there is the shipped
        // languages' copy's to report (it names the folder and the reason).
        if (!parent_missing && dir == state.Language_Dir)
            continue;
        if (!ec)
            ec = std::make_error_code(parent_missing ? std::errc::no_such_file_or_directory
                                                     : std::errc::not_a_directory);
        problems.push_back(Path_Text(parent_missing ? work_dir : dir) + ": " + ec.message());
        if (parent_missing)
            break;
    }
    return problems;
}

std::string Workspace_Message(const std::vector<std::string> &problems) {
    if (problems.empty())
        return {};
    std::string text = Text(kTextWorkspaceProblem);
    for (const std::string &line : problems)
        text += '\n' + line;
    return text;
}

std::string StartupProblems::Message() const {
    if (!workspace.empty())
        return Workspace_Message(workspace);
    return Shipped_Languages_Message(shipped);
}

ShippedLanguagesCopy Copy_Shipped_Languages(const AppState &state) {
    return Copy_Missing_Shipped_Languages(state.installed.Shipped_Language_Dir(),
                                          state.Language_Dir);
}

void Read_Startup_Settings(AppState &state) {
    state.Conf_Dir.clear();
    state.Update_Read_Back = true;
    state.settings = Read_Settings(state.Settings_Path());
}

std::optional<std::string> Restore_Last_Configuration(AppState &state) {
    state.Conf_Dir.clear();
    std::optional<std::string> other_model;
    const std::string &name = state.settings.Conf_Name;
    // A stored name that would reach outside the projects folder opens nothing.
    if (Is_Safe_Configuration_Name(name)) {
        const fs::path dir = state.Projects_Dir / Path_From_Utf8(name);
        std::error_code ec;
        if (fs::is_directory(dir, ec)) {
            // Another model's documents may mean something else to this one (a save would
            // write this model's defaults over keys it does not know): never without asking.
            other_model = Other_Model_Of(dir, kModelProfile.model_code);
            if (!other_model)
                state.Conf_Dir = dir;
        }
    }
    state.files.Set_Files(state.Conf_Dir);
    return other_model;
}

Result<std::string> Take_Model_Option(std::vector<std::string> &args) {
    std::string code;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &arg = args[k];
        std::size_t used = 0;
        if (arg == "--model") {
            if (k + 1 >= args.size())
                return Failure{"--model needs a model code (" + std::string(Model_Code_List()) +
                               ")"};
            code = args[k + 1];
            used = 2;
        } else if (arg.starts_with("--model=")) {
            code = arg.substr(8);
            used = 1;
        } else {
            continue;
        }
        if (Find_Model_Profile(code) == nullptr)
            return Failure{"unknown model code \"" + code + "\"; the model codes are " +
                           std::string(Model_Code_List())};
        args.erase(args.begin() + static_cast<long>(k), args.begin() + static_cast<long>(k + used));
        return code;
    }
    return code;
}

void Apply_Model_Option(const std::string &model_code) {
    Select_Model(model_code.empty() ? kBuildModelCode : std::string_view(model_code));
}

std::string Model_Option_Usage() {
    return "--model CODE   run as another model of the family: " + std::string(Model_Code_List());
}

StartupProblems Start_Up(AppState &state, TextTable &texts, const fs::path &work_dir) {
    StartupProblems problems;
    problems.workspace = Prepare_Workspace(state, work_dir);
    problems.shipped = Copy_Shipped_Languages(state);
    Read_Startup_Settings(state);
    Load_Language(texts, state.Language_Dir, state.settings.Language);
    Restore_Last_Configuration(state);
    return problems;
}

} // namespace gx
