/*
 * Creates the program's secondary windows and registers each under its class name.
 * Create_Program_Windows first checks that every special factory names an editor the editor
 * registry knows. It then walks the editors in their registered order: the main window is skipped,
 * an editor with a factory gets that factory, and any other editor must supply rule tables and
 * becomes a generic RuleTableWindow. A second pass gives each rule-table window its editor's
 * tables factory; then the main window's export commands are plugged in and help is attached. Some
 * factories look up windows that are already registered, so the order of the editors matters.
 */
#include "app/ui/program_windows.h"

#include "app/editor_registry.h"
#include "app/ui/about_window.h"
#include "app/ui/data_map_window.h"
#include "app/ui/guide_help.h"
#include "app/ui/main_window.h"
#include "app/ui/new_project_window.h"
#include "app/ui/open_conf_window.h"
#include "app/ui/soft_options_window.h"
#include "app/ui/window_registry.h"
#include "bacnet/ui/bacnet_windows.h"
#include "bacnet/ui/eng_unit_window.h"
#include "bacnet/ui/import_ede_window.h"
#include "canopen/ui/eds_save_dialog.h"
#include "device/ui/boot_window.h"
#include "devicenet/ui/define_offset_window.h"
#include "ethernetip/ethernetip_master.h"
#include "ethernetip/ui/ethernetip_eds_window.h"
#include "ethernetip/ui/ethernetip_master_import.h"
#include "mqtt/ui/mqtt_topic_window.h"
#include "mqtt/ui/topic_template_window.h"
#include "opcua/ui/opcua_server_access_window.h"
#include "params/ui/par_gen_window.h"
#include "platform/platform_set.h"
#include "profinet/ui/profinet_export.h"
#include "profinet/ui/profinet_file_name_window.h"
#include "snmp/ui/snmp_mib_export.h"
#include "tables/ui/rule_table_window.h"
#include "widgets/qt_text.h"

#include <functional>
#include <map>
#include <string_view>

namespace gx {

namespace {

// What a window factory needs.
struct WindowContext {
    TFZozerovFirmWare &main_window;
    AppState &state;
    WindowRegistry &registry;
    Platform &platform;
    // The parent of every window built here; Create_Program_Windows passes the main window.
    QWidget *parent;
};

// Registers a window whose texts come from the text table.
template <typename Window> Window *Add(WindowRegistry &registry, Window *window) {
    // The window is registered under its object name, so its constructor must set that name before
    // this runs.
    registry.Add(window->objectName(), window, window);
    return window;
}

using WindowFactory = std::function<void(WindowContext &)>;

// Declared ahead because the factories below call it.
[[noreturn]] void Fail_Start(const std::string &what);

// The windows that are not a plain rule table over the editor registry's core, by class name.
// A rule-table editor needs no entry here: the generic window shows its core.
const std::map<std::string_view, WindowFactory> &Window_Factories() {
    // Built on the first call and reused afterwards; Create_Program_Windows calls this once for
    // each lookup and in the check loop.
    static const std::map<std::string_view, WindowFactory> factories = {
        {"TFNew_Project",
         [](WindowContext &c) { Add(c.registry, new TFNew_Project(c.state, c.parent)); }},
        {"TFOpenConf",
         [](WindowContext &c) { Add(c.registry, new TFOpenConf(c.state, c.parent)); }},
        {"TFAbout",
         [](WindowContext &c) {
             c.registry.Add("TFAbout", new TFAbout(c.platform, c.parent), nullptr);
         }},
        {"TFSoftOptions",
         [](WindowContext &c) {
             Add(c.registry, new TFSoftOptions(c.state, c.registry, c.platform, c.parent));
         }},
        {"TFParGen", [](WindowContext &c) { Add(c.registry, new TFParGen(c.state, c.parent)); }},
        {"TFOPC_UA_Server_Access",
         [](WindowContext &c) { Add(c.registry, Make_OPC_UA_Server_Access(c.state, c.parent)); }},
        {"TFBoot",
         [](WindowContext &c) {
             TFBoot *boot = Add(c.registry, new TFBoot(c.state, c.platform, c.parent));
             AppState &state = c.state;
             WindowRegistry &registry = c.registry;
             // state and registry are captured by reference, so both must outlive the main window
             // that keeps this command.
             c.main_window.Set_Command("Btn_CreateBin", [&state, &registry, boot](QWidget *parent) {
                 // A row the variable check refused is shown in the variable window.
                 Update_Device(state, *boot, parent, [&registry](const CheckFailure &fault) {
                     // The refused row's table and row are passed on, so the variable window opens
                     // at the line that failed the check.
                     registry.Open_At_Row("TFOPC_UA_Server_Access", fault.table, fault.row);
                 });
             });
         }},
        {"TFProfinetFileName",
         [](WindowContext &c) {
             auto *window = Add(c.registry, new TFProfinetFileName(c.parent));
             const AppState &state = c.state;
             c.main_window.Set_Command("Btn_PROFINET_XML", [&state, window](QWidget *parent) {
                 PROFINET_XML(parent, state, *window);
             });
         }},
        {"TFTopicTemplate",
         [](WindowContext &c) {
             TFTopicTemplate *templ = Add(c.registry, new TFTopicTemplate(c.parent));
             // Connected only when the topic window is already registered; otherwise the template
             // window is registered with no such connection.
             if (auto *topics = c.registry.Get<RuleTableWindow>("TFMQTT_Set_Topic"))
                 Connect_Template_Window(*topics, *templ);
         }},
        {"TFDefOffset",
         [](WindowContext &c) { Add(c.registry, new TFDefOffset(c.state, c.parent)); }},
        {"TFEtherNetIP_Master_Access",
         [](WindowContext &c) {
             // Built here, not by the generic path, because its import button needs an action that
             // can reach the registry.
             auto *window = new RuleTableWindow(c.state, std::make_unique<EtherNetIPMasterTables>(),
                                                "TFEtherNetIP_Master_Access", c.parent);
             window->Set_Lang();
             WindowRegistry &registry = c.registry;
             window->Set_Button_Action("Btn_Import_EDS", [&registry](RuleTableWindow &w) {
                 // The EDS window is looked up at each click, so it does not have to exist yet
                 // when this factory runs.
                 Btn_Import_EDSClick(w, registry.Get<TFEtherNEtIP_EDS>("TFEtherNEtIP_EDS"));
             });
             Add(c.registry, window);
         }},
        {"TFEtherNEtIP_EDS",
         [](WindowContext &c) { Add(c.registry, new TFEtherNEtIP_EDS(c.parent)); }},
        {"TFBACnet_Eng_Unit",
         [](WindowContext &c) { Add(c.registry, new TFBACnet_Eng_Unit(c.parent)); }},
        {"TFBACnetSlaveSetAccess",
         [](WindowContext &c) {
             auto *chooser =
                 qobject_cast<TFBACnet_Eng_Unit *>(c.registry.Dialog("TFBACnet_Eng_Unit"));
             // The unit chooser must already be registered when this factory runs; otherwise
             // start-up stops here.
             if (chooser == nullptr)
                 Fail_Start("TFBACnetSlaveSetAccess needs TFBACnet_Eng_Unit created before it");
             Add(c.registry, new TFBACnetSlaveSetAccess(c.state, *chooser, c.parent));
         }},
        {"TFBACnetAccess",
         [](WindowContext &c) {
             // The import window comes later in the creation order: found when it is needed.
             WindowRegistry &registry = c.registry;
             Add(c.registry,
                 new TFBACnetAccess(
                     c.state,
                     [&registry] {
                         // Looked up each time the function is called, so the import window can be
                         // registered after this one.
                         return qobject_cast<TFImportEDEFile *>(registry.Dialog("TFImportEDEFile"));
                     },
                     c.parent));
         }},
        {"TFImportEDEFile",
         [](WindowContext &c) { Add(c.registry, new TFImportEDEFile(c.parent)); }},
        {"TFDataMap",
         [](WindowContext &c) { Add(c.registry, new TFDataMap(c.state, c.registry, c.parent)); }},
    };
    return factories;
}

[[noreturn]] void Fail_Start(const std::string &what) {
    // qFatal ends the program, which is what lets this function be declared [[noreturn]].
    qFatal("%s", what.c_str());
}

} // namespace

void Create_Program_Windows(TFZozerovFirmWare &main_window, AppState &state,
                            WindowRegistry &registry, Platform &platform) {
    WindowContext context{main_window, state, registry, platform, &main_window};
    // A factory for a window the registry does not know is a typo: stop at start.
    for (const auto &[name, factory] : Window_Factories())
        if (Editor_Named(name) == nullptr)
            Fail_Start("window factory without a registry entry: " + std::string(name));
    // Creation order: the main window is first (it fills the text table the others read).
    for (const EditorDescriptor &editor : Editors()) {
        // The main window is passed in already built, so its own editor entry is skipped.
        if (editor.window == "TFZozerovFirmWare")
            continue;
        if (const auto it = Window_Factories().find(editor.window);
            it != Window_Factories().end()) {
            // The factory registers its window itself and may plug commands into the main window.
            it->second(context);
            continue;
        }
        // An editor with neither a factory nor tables has no way to get a window, so start-up
        // stops.
        if (editor.tables == nullptr)
            Fail_Start("no window for " + std::string(editor.window));
        // editor.tables() creates a table core for this window alone.
        auto *window = new RuleTableWindow(state, editor.tables(),
                                           QUtf8(std::string(editor.window)), &main_window);
        window->Set_Lang();
        Add(registry, window);
    }
    // Every rule-table window checks imported lines with a core of its own editor.
    for (const EditorDescriptor &editor : Editors()) {
        auto *window = registry.Get<RuleTableWindow>(QUtf8(std::string(editor.window)));
        // Get may return null, for example for a name registered with another window class; such
        // windows, and editors without tables, are skipped.
        if (window != nullptr && editor.tables != nullptr)
            window->Set_Tables_Factory(editor.tables);
    }
    // The main window's exports.
    main_window.Set_Command("Btn_CANopen_EDS",
                            [&state](QWidget *parent) { Build_EDS_File(state, parent); });
    main_window.Set_Command("Btn_SNMP_MIB",
                            [&state](QWidget *parent) { Export_SNMP_MIB(state, parent); });
    main_window.Set_Command("Btn_BACnet_EDE_File",
                            [&state](QWidget *parent) { BACnet_EDE_File(state, parent); });
    // Help is attached last, once every window is in the registry.
    Give_Windows_Help(registry, state, platform);
}

} // namespace gx
