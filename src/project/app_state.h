#pragma once

#include "project/install_layout.h"
#include "project/project_files.h"
#include "project/settings.h"

#include <filesystem>
#include <string>

namespace gx {

// The program-wide application state: workspace paths, the open configuration, the persisted
// settings, the device update choices and the project document paths. Each field is changed
// only by the operations that own it (start-up, new/open configuration, the options window,
// the device update window).
struct AppState {
    std::filesystem::path Work_Dir;
    std::filesystem::path Master_Dir;
    std::filesystem::path Projects_Dir;
    std::filesystem::path Language_Dir;
    // Where an installed copy's uploader and data folder lie (empty: look only in the
    // workspace); set once at start from the executable's folder.
    InstallLayout installed;

    Settings settings;                // Conf_Name, Last_IP_Address, Language and the four flags
    std::filesystem::path Conf_Dir;   // empty when no configuration is open
    int Update_Option_Index = 0;
    bool Update_Read_Back = true;
    ProjectFiles files;

    bool Configuration_Open() const { return !Conf_Dir.empty(); }
    std::filesystem::path Settings_Path() const { return Work_Dir / kSettingsFileName; }
    // The periodic update check runs exactly when both internet options are on.
    bool Update_Check_Enabled() const {
        return settings.Enable_Internet && settings.Enable_Update;
    }
};

// The one instance of the running program.
AppState &App();

} // namespace gx
