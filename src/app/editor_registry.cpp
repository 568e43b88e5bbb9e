/*
 * Keeps one static table of the configurator's windows and answers lookups over it. Each entry
 * holds a window's language rank, its main-window button, the document it edits and the hooks that
 * check it, warn about it or build its rule or nested tables. The main window's buttons are the
 * entries' named buttons plus a separate static list of commands, sorted by row and then column. A
 * document check uses the entry's own check function when it has one, otherwise a newly made
 * rule-table object. Warnings likewise prefer the entry's warnings hook, and a rule table with no
 * check of its own is loaded once to serve both the check and the warnings.
 */
#include "app/editor_registry.h"

#include "bacnet/bacnet_client.h"
#include "bacnet/bacnet_server.h"
#include "can/can_frames.h"
#include "can/j1939_frames.h"
#include "can/nmea_frames.h"
#include "canopen/eds_source_check.h"
#include "canopen/pdo_tables.h"
#include "canopen/sdo_client_tables.h"
#include "canopen/sdo_server_tables.h"
#include "devicenet/dnet_network.h"
#include "devicenet/dnet_offsets.h"
#include "dmx/dmx_default_values.h"
#include "ethernetip/ethernetip_master.h"
#include "knx/knx_access.h"
#include "modbus/modbus_master.h"
#include "mqtt/mqtt_topics.h"
#include "opcua/variable_document.h"
#include "opcua/variable_tables.h"
#include "params/device_texts.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "project/model_profile.h"
#include "snmp/snmp_manager.h"
#include "snmp/snmp_trap.h"

#include <algorithm>
#include <utility>

namespace gx {

namespace {

using P = ProjectFile;

} // namespace

// The vector is a function-local static, built on the first call and never changed, so the
// pointers that other functions here return into it stay valid. An entry with an empty button name
// gets no main-window button (TFBoot), and a language_rank of -1 keeps a window out of
// Language_Order (TFAbout).
const std::vector<EditorDescriptor> &Editors() {
    // Creation order. language_rank gives Change_Language's order.
    static const std::vector<EditorDescriptor> editors = {
        // The main window's help is where a new user starts.
        {.window = "TFZozerovFirmWare", .language_rank = 0, .guide_page = "getting-started"},
        {.window = "TFNew_Project",
         .language_rank = 1,
         .button = {.name = "Btn_New", .caption = 15, .hint = 22, .row = 1}},
        {.window = "TFOpenConf",
         .language_rank = 2,
         .button = {.name = "Btn_Open", .caption = 16, .hint = 23, .row = 1, .column = 1}},
        {.window = "TFAbout",
         .language_rank = -1,
         .button = {.name = "Btn_Info", .hint = 12, .column = 1}},
        {.window = "TFSoftOptions",
         .language_rank = 3,
         .button = {.name = "Btn_Opz", .hint = 13, .column = 2}},
        {.window = "TFParGen",
         .language_rank = 5,
         .document = P::ParGen,
         .button = {.name = "Btn_Prm_Gen", .caption = 20, .hint = 24, .row = 2},
         .check = Check_ParGen_Document,
         .warnings = ParGen_Document_Warnings},
        {.window = "TFOPC_UA_Server_Access",
         .language_rank = 6,
         .document = P::OPC_UA_Server,
         .button = {.name = "Btn_OPC_UA_Server_Access", .caption = 21, .hint = 25, .row = 3},
         .tables = Make_Tables<OpcUaVariableTables>,
         .check = Check_OPC_UA_Document},
        {.window = "TFBoot", .language_rank = 4},
        {.window = "TFSetAccess",
         .language_rank = 7,
         .document = P::ModbusM_SetAccess,
         .tables = Make_Tables<ModbusRTUMasterTables>},
        {.window = "TFProfinetFileName", .language_rank = 32},
        {.window = "TFBACnet_Eng_Unit", .language_rank = 9},
        // The BACnet server's objects feed its EDE export: the model shows the step that
        // fills them, to the left of the export.
        {.window = "TFBACnetSlaveSetAccess",
         .language_rank = 8,
         .document = P::BACnet_Slave,
         .button = {.name = "Btn_BACnet_Slave_SetAccess",
                    .caption = 2426,
                    .hint = 2427,
                    .row = 4,
                    .models = {"GX107"}},
         .tables = Make_Tables<BACnetServerTables>},
        {.window = "TFReceiveCAN",
         .language_rank = 10,
         .document = P::CAN_Rec_Frames,
         .button = {.name = "Btn_CAN_Rec_Frame",
                    .caption = 29,
                    .hint = 31,
                    .row = 4,
                    .models = {"GX108"}},
         .tables = Make_Tables<ReceiveCANTables>},
        {.window = "TFTransmitCAN",
         .language_rank = 11,
         .document = P::CAN_Send_Frames,
         .button = {.name = "Btn_CAN_Send_Frame",
                    .caption = 30,
                    .hint = 32,
                    .row = 4,
                    .column = 1,
                    .models = {"GX108"}},
         .tables = Make_Tables<TransmitCANTables>},
        {.window = "TFBACnetAccess",
         .language_rank = 12,
         .document = P::BACnet_Master_Access,
         .button = {.name = "Btn_BACnet_SetAccess",
                    .caption = 63,
                    .hint = 64,
                    .row = 4,
                    .models = {"GX106"}},
         .tables = Make_Tables<BACnetClientTables>},
        {.window = "TFImportEDEFile", .language_rank = 13},
        {.window = "TFModbus_TCP_Master_Set_Access",
         .language_rank = 14,
         .document = P::ModbusTCPM_SetAccess,
         .button = {.name = "Btn_Modbus_Set_Access",
                    .caption = 27,
                    .hint = 28,
                    .row = 4,
                    .models = {"GX104"}},
         .tables = Make_Tables<ModbusTCPMasterTables>},
        {.window = "TFSet_PDO_Access",
         .language_rank = 15,
         .document = P::PDO_CANopen,
         .button =
             {.name = "Btn_PDO_CANopen", .caption = 41, .hint = 42, .row = 4, .models = {"GX109"}},
         .tables = Make_Tables<PDOTables>,
         .check = Check_PDO_Document},
        {.window = "TFSet_SDO_Client_Access",
         .language_rank = 16,
         .document = P::SDO_Client_CANopen,
         .button = {.name = "Btn_SDO_Client_CANopen",
                    .caption = 39,
                    .hint = 40,
                    .row = 5,
                    .models = {"GX109"}},
         .tables = Make_Tables<SDOClientTables>},
        {.window = "TFSet_SDO_Server_Access",
         .language_rank = 17,
         .document = P::SDO_Server_CANopen,
         .button = {.name = "Btn_SDO_Server_CANopen",
                    .caption = 37,
                    .hint = 38,
                    .row = 5,
                    .column = 1,
                    .models = {"GX109"}},
         .tables = Make_Tables<SDOServerTables>,
         .check = Check_SDO_Server_Document},
        {.window = "TFMQTT_Set_Topic",
         .language_rank = 18,
         .document = P::MQTT_Set_Topic,
         .button = {.name = "Btn_MQTT_Set_Topic",
                    .caption = 53,
                    .hint = 54,
                    .row = 4,
                    .models = {"GX117"}},
         .tables = Make_Tables<MQTTTopicTables>},
        {.window = "TFTopicTemplate", .language_rank = 19},
        {.window = "TFDefOffset",
         .language_rank = 21,
         .document = P::DNETM_DefOff,
         .button = {.name = "Btn_DNet_Offset",
                    .caption = 47,
                    .hint = 48,
                    .row = 4,
                    .column = 1,
                    .models = {"GX110"}},
         .nested = Make_Nested_Tables<DeviceNetOffsets>,
         .check = Check_Offset_Document},
        {.window = "TFDNet",
         .language_rank = 20,
         .document = P::DNETM_Net,
         .button =
             {.name = "Btn_DNet_Net", .caption = 45, .hint = 46, .row = 4, .models = {"GX110"}},
         .tables = Make_Tables<DeviceNetNetworkTables>},
        {.window = "TFDMXDefVal",
         .language_rank = 22,
         .document = P::DMX_Default_Values,
         .button =
             {.name = "Btn_DMX_Default", .caption = 49, .hint = 50, .row = 4, .models = {"GX112"}},
         .tables = Make_Tables<DMXDefaultValueTables>},
        {.window = "TFReceiveJ1939",
         .language_rank = 23,
         .document = P::J1939_Rec_Frames,
         .tables = Make_Tables<ReceiveJ1939Tables>},
        {.window = "TFTransmitJ1939",
         .language_rank = 24,
         .document = P::J1939_Send_Frames,
         .tables = Make_Tables<TransmitJ1939Tables>},
        {.window = "TFKNXAccess",
         .language_rank = 25,
         .document = P::KNX_SetAccess,
         .button =
             {.name = "Btn_KNX_Access", .caption = 51, .hint = 52, .row = 4, .models = {"GX116"}},
         .tables = Make_Tables<KNXAccessTables>},
        {.window = "TFReceiveNMEA",
         .language_rank = 26,
         .document = P::NMEA_Rec_Frames,
         .tables = Make_Tables<ReceiveNMEATables>},
        {.window = "TFTransmitNMEA",
         .language_rank = 27,
         .document = P::NMEA_Send_Frames,
         .tables = Make_Tables<TransmitNMEATables>},
        {.window = "TFSNMPManagerAccess",
         .language_rank = 28,
         .document = P::SNMP_Manager,
         .button = {.name = "Btn_SNMP_Manager_Access",
                    .caption = 61,
                    .hint = 62,
                    .row = 4,
                    .models = {"GX122"}},
         .tables = Make_Tables<SNMPManagerTables>},
        {.window = "TFSNMP_Trap_Access",
         .language_rank = 29,
         .document = P::SNMP_Trap,
         .button =
             {.name = "Btn_SNMP_Trap", .caption = 57, .hint = 58, .row = 4, .models = {"GX123"}},
         .tables = Make_Tables<SNMPTrapTables>},
        {.window = "TFEtherNetIP_Master_Access",
         .language_rank = 30,
         .document = P::EtherNetIP_Master_Rules,
         .button = {.name = "Btn_EtherNetIP_Access",
                    .caption = 67,
                    .hint = 68,
                    .row = 4,
                    .models = {"GX113"}},
         .tables = Make_Tables<EtherNetIPMasterTables>},
        {.window = "TFEtherNEtIP_EDS", .language_rank = 31},
        {.window = "TFDataMap", .language_rank = 33, .button = {.name = "Btn_Map", .hint = 4169}},
    };
    return editors;
}

const std::vector<MainWindowButton> &Main_Window_Commands() {
    // A second static list for buttons that open no editor window; Main_Window_Buttons merges it
    // with the editors' buttons, so row and column here share one grid with the entries above.
    // Btn_CreateBin is tied to the build's own model code rather than to a literal code.
    static const std::vector<MainWindowButton> commands = {
        // The user guide's page of the main window: a fifth icon, under Close.
        {.name = "Btn_Help", .hint = 1810, .column = 4},
        {.name = "Btn_CreateBin", .caption = 17, .hint = 26, .row = 4, .models = {kBuildModelCode}},
        {.name = "Btn_BACnet_EDE_File",
         .caption = 65,
         .hint = 66,
         .row = 4,
         .column = 1,
         .models = {"GX107"}},
        {.name = "Btn_CANopen_EDS", .caption = 43, .hint = 44, .row = 6, .models = {"GX109"}},
        {.name = "Btn_PROFINET_XML", .caption = 55, .hint = 56, .row = 4, .models = {"GX121"}},
        {.name = "Btn_SNMP_MIB", .caption = 59, .hint = 60, .row = 5, .models = {"GX123"}},
    };
    return commands;
}

// A button without a name is never shown, and an empty models list means it is shown for every
// model: Btn_CANopen_EDS, listed for {"GX109"}, is shown for "GX109" but not for "GX108".
bool MainWindowButton::Shown_For(std::string_view model_code) const {
    return !name.empty() &&
           (models.empty() || std::ranges::find(models, model_code) != models.end());
}

// The result points into the two static vectors, so the pointers do not dangle. The stable sort
// keeps creation order among equal places: the many buttons at row 4, column 0 come out in
// Editors() order, followed by the commands at that place.
std::vector<const MainWindowButton *> Main_Window_Buttons() {
    std::vector<const MainWindowButton *> buttons;
    for (const EditorDescriptor &editor : Editors())
        if (!editor.button.name.empty())
            buttons.push_back(&editor.button);
    for (const MainWindowButton &command : Main_Window_Commands())
        buttons.push_back(&command);
    std::ranges::stable_sort(buttons, {}, [](const MainWindowButton *button) {
        return std::pair(button->row, button->column);
    });
    return buttons;
}

// The first entry whose window name matches, or null for a name the table does not hold.
const EditorDescriptor *Editor_Named(std::string_view window) {
    for (const EditorDescriptor &editor : Editors())
        if (editor.window == window)
            return &editor;
    return nullptr;
}

// Falls back to the window name, so only an entry that sets guide_page, here just the main window
// with "getting-started", gets a page of another name.
std::string Guide_Page(const EditorDescriptor &editor) {
    return std::string(editor.guide_page.empty() ? editor.window : editor.guide_page);
}

const EditorDescriptor *Editor_For_Button(std::string_view button) {
    // Most entries have an empty button name, so without this guard an empty query would match the
    // first of them, the main window.
    if (button.empty())
        return nullptr;
    for (const EditorDescriptor &editor : Editors())
        if (editor.button.name == button)
            return &editor;
    return nullptr;
}

// Ties keep creation order thanks to the stable sort. Ranks override creation order: TFBoot, rank
// 4, comes before TFParGen, rank 5, though it is created later, and TFDNet, rank 20, precedes
// TFDefOffset, rank 21.
std::vector<std::string_view> Language_Order() {
    std::vector<const EditorDescriptor *> ranked;
    for (const EditorDescriptor &editor : Editors())
        if (editor.language_rank >= 0)
            ranked.push_back(&editor);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto *a, const auto *b) {
        return a->language_rank < b->language_rank;
    });
    std::vector<std::string_view> order;
    for (const EditorDescriptor *editor : ranked)
        order.push_back(editor->window);
    return order;
}

// Needs both an edited document and a way to check it. Nested tables do not count here, so an
// editor with only nested tables and no check function has no document check.
bool Has_Document_Check(const EditorDescriptor &editor) {
    return editor.document != ProjectFile::Count &&
           (editor.check != nullptr || editor.tables != nullptr);
}

std::optional<CheckFailure> Check_Document(const EditorDescriptor &editor,
                                           const std::filesystem::path &document) {
    // A check function wins over the tables: the PDO editor has both, and Check_PDO_Document runs
    // instead of the generic rule-table check.
    if (editor.check != nullptr)
        return editor.check(document);
    if (editor.tables != nullptr) {
        std::unique_ptr<RuleTables> tables = editor.tables();
        return Check_Rule_Document(*tables, document);
    }
    // Neither hook: no failure is reported.
    return std::nullopt;
}

namespace {

// The warnings of a loaded rule-table document: what the window tells at show (values of the
// other documents the table could not use as they stand, such as a channel count, and rows the
// document holds beyond the tables, which the check does not reach), then the table's own.
// A failure about a row beyond a table has judged the rows kept there: the note that they are
// kept unchanged would contradict it, and is left out.
std::vector<CheckFailure> Loaded_Document_Warnings(const RuleTables &tables,
                                                   const std::optional<CheckFailure> &failure) {
    // Warnings are collected in three groups, in a fixed order: the notes the window shows on
    // opening, then one surplus-rows note per table, then the table's own warnings.
    std::vector<CheckFailure> warnings;
    for (const std::string &note : tables.Show_Notes())
        warnings.push_back(Document_Failure(note));
    for (int t = 0; t < tables.Table_Count(); ++t) {
        // Example: a failure on table 0 at row 12 while Row_Count(0) is 10 has already judged the
        // rows kept past the table, so table 0's surplus note is dropped. Other tables keep
        // theirs.
        const bool judged = failure && failure->table == t && failure->row > tables.Row_Count(t);
        if (tables.Surplus_Rows(t) > 0 && !judged)
            warnings.push_back(Document_Failure(tables.Surplus_Rows_Note(t), t));
    }
    // The warnings are moved out, so each one is added without a copy.
    for (CheckFailure &warning : tables.Warnings())
        warnings.push_back(std::move(warning));
    return warnings;
}

std::vector<CheckFailure> Warnings_After(const EditorDescriptor &editor,
                                         const std::filesystem::path &document,
                                         const std::optional<CheckFailure> &failure) {
    // A dedicated warnings hook (the parameter document's) replaces the generic rule-table path
    // entirely.
    if (editor.warnings != nullptr)
        return editor.warnings(document);
    if (editor.tables == nullptr)
        return {};
    std::unique_ptr<RuleTables> tables = editor.tables();
    // A document that fails to load yields no warnings here rather than an error. Reporting the
    // load is left to the check.
    if (!Load_Rule_Document(*tables, document))
        return {};
    return Loaded_Document_Warnings(*tables, failure);
}

} // namespace

std::vector<CheckFailure> Document_Warnings(const EditorDescriptor &editor,
                                            const std::filesystem::path &document) {
    // With no failure known, no surplus-rows note is ever suppressed.
    return Warnings_After(editor, document, std::nullopt);
}

DocumentFindings Check_Document_And_Warnings(const EditorDescriptor &editor,
                                             const std::filesystem::path &document) {
    // An editor with its own check or without rule tables checks and warns separately, so the
    // document may be read twice. PDO, with a check and tables, takes this branch and is loaded
    // again in Warnings_After.
    if (editor.check != nullptr || editor.tables == nullptr) {
        std::optional<CheckFailure> failure = Check_Document(editor, document);
        std::vector<CheckFailure> warnings = Warnings_After(editor, document, failure);
        // The failure and the warnings are returned together.
        return {std::move(failure), std::move(warnings)};
    }
    // A rule table: one load serves the check and the warnings.
    std::unique_ptr<RuleTables> tables = editor.tables();
    // A load error becomes the failure, with no warnings, since nothing loaded can be judged.
    if (Status loaded = Load_Rule_Document(*tables, document); !loaded)
        return {Document_Failure(loaded.error()), {}};
    // The loaded tables run their own check, and its result decides which surplus notes are left
    // out below.
    std::optional<CheckFailure> failure = tables->Controllo_dati();
    std::vector<CheckFailure> warnings = Loaded_Document_Warnings(*tables, failure);
    return {std::move(failure), std::move(warnings)};
}

} // namespace gx
