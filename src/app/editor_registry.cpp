#include "app/editor_registry.h"

#include "bacnet/bacnet_client.h"
#include "bacnet/bacnet_server.h"
#include "opcua/variable_document.h"
#include "opcua/variable_table.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "tables/modbus_master.h"

#include <algorithm>

namespace gx {

namespace {

Status Check_ParGen(const std::filesystem::path &path) {
    Result<ParameterSet> set = Read_ParGen(path);
    if (!set)
        return Failure{set.error()};
    if (std::optional<ParamFailure> failure = Controllo_Dati(*set))
        return Failure{Failure_Message(*failure)};
    return Status::Ok();
}

Status Check_OPC_UA_Server(const std::filesystem::path &path) {
    const OpcUaLoadResult loaded = Load_OPC_UA_Variables(path);
    if (loaded.unreadable)
        return Failure{loaded.error};
    return Controllo_dati(loaded.table);
}

using P = ProjectFile;

} // namespace

const std::vector<EditorDescriptor> &Editors() {
    // Creation order. language_rank gives Change_Language's order.
    static const std::vector<EditorDescriptor> editors = {
        {.window = "TFZozerovFirmWare", .language_rank = 0},
        {.window = "TFNew_Project", .language_rank = 1, .button = "Btn_New"},
        {.window = "TFOpenConf", .language_rank = 2, .button = "Btn_Open"},
        {.window = "TFAbout", .language_rank = -1, .button = "Btn_Info"},
        {.window = "TFSoftOptions", .language_rank = 3, .button = "Btn_Opz"},
        {.window = "TFParGen",
         .language_rank = 5,
         .document = P::ParGen,
         .button = "Btn_Prm_Gen",
         .check = Check_ParGen},
        {.window = "TFOPC_UA_Server_Access",
         .language_rank = 6,
         .document = P::OPC_UA_Server,
         .button = "Btn_OPC_UA_Server_Access",
         .check = Check_OPC_UA_Server},
        {.window = "TFBoot", .language_rank = 4},
        {.window = "TFSetAccess",
         .language_rank = 7,
         .document = P::ModbusM_SetAccess,
         .tables = Make_Tables<ModbusRTUMasterTables>},
        {.window = "TFBACnet_Eng_Unit", .language_rank = 9},
        {.window = "TFBACnetSlaveSetAccess",
         .language_rank = 8,
         .document = P::BACnet_Slave,
         .tables = Make_Tables<BACnetServerTables>},
        {.window = "TFBACnetAccess",
         .language_rank = 12,
         .document = P::BACnet_Master_Access,
         .button = "Btn_BACnet_SetAccess",
         .tables = Make_Tables<BACnetClientTables>},
        {.window = "TFImportEDEFile", .language_rank = 13},
        {.window = "TFModbus_TCP_Master_Set_Access",
         .language_rank = 14,
         .document = P::ModbusTCPM_SetAccess,
         .button = "Btn_Modbus_Set_Access",
         .tables = Make_Tables<ModbusTCPMasterTables>},
    };
    return editors;
}

const EditorDescriptor *Editor_Named(std::string_view window) {
    for (const EditorDescriptor &editor : Editors())
        if (editor.window == window)
            return &editor;
    return nullptr;
}

const EditorDescriptor *Editor_For_Button(std::string_view button) {
    if (button.empty())
        return nullptr;
    for (const EditorDescriptor &editor : Editors())
        if (editor.button == button)
            return &editor;
    return nullptr;
}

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

bool Has_Document_Check(const EditorDescriptor &editor) {
    return editor.document != ProjectFile::Count &&
           (editor.check != nullptr || editor.tables != nullptr);
}

Status Check_Document(const EditorDescriptor &editor, const std::filesystem::path &document) {
    if (editor.check != nullptr)
        return editor.check(document);
    if (editor.tables != nullptr) {
        std::unique_ptr<RuleTables> tables = editor.tables();
        return Check_Rule_Document(*tables, document);
    }
    return Status::Ok();
}

} // namespace gx
