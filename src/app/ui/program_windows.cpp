#include "app/ui/program_windows.h"

#include "app/ui/about_window.h"
#include "app/ui/main_window.h"
#include "app/ui/new_project_window.h"
#include "app/ui/open_conf_window.h"
#include "app/ui/soft_options_window.h"
#include "app/ui/window_registry.h"
#include "device/ui/boot_window.h"
#include "opcua/ui/opcua_server_access_window.h"
#include "params/ui/par_gen_window.h"
#include "platform/platform_set.h"
#include "profinet/ui/profinet_export.h"
#include "profinet/ui/profinet_file_name_window.h"
#include "tables/ui/modbus_windows.h"

namespace gx {

namespace {

// Registers a window whose texts come from the text table.
template <typename Window> Window *Add(WindowRegistry &registry, Window *window) {
    registry.Add(window->objectName(), window, window);
    return window;
}

} // namespace

void Create_Program_Windows(TFZozerovFirmWare &main_window, AppState &state,
                            WindowRegistry &registry, Platform &platform) {
    QWidget *parent = &main_window;
    // Creation order: the main window is first (it fills the text table the others read).
    Add(registry, new TFNew_Project(state, parent));
    Add(registry, new TFOpenConf(state, parent));
    registry.Add("TFAbout", new TFAbout(platform, parent), nullptr);
    Add(registry, new TFSoftOptions(state, registry, platform, parent));
    Add(registry, new TFParGen(state, parent));
    Add(registry, new TFOPC_UA_Server_Access(state, parent));
    TFBoot *boot = Add(registry, new TFBoot(state, platform, parent));
    main_window.Set_Command(
        "Btn_CreateBin", [&state, boot](QWidget *parent) { Update_Device(state, *boot, parent); });
    Add(registry, new TFSetAccess(state, parent));
    TFProfinetFileName *profinet_name = Add(registry, new TFProfinetFileName(parent));
    main_window.Set_Command("Btn_PROFINET_XML", [&state, profinet_name](QWidget *parent) {
        PROFINET_XML(parent, state, *profinet_name);
    });
    Add(registry, new TFModbus_TCP_Master_Set_Access(state, parent));
}

} // namespace gx
