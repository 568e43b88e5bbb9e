/*
 * Builds the OPC UA variables editor on the generic rule-table window and runs its NodeSet export:
 * check the shown tables, ask for a file, confirm any overwrite, write, then report the result.
 */
#include "opcua/ui/opcua_server_access_window.h"

#include "common/file_io.h"
#include "opcua/nodeset_export.h"
#include "project/model_profile.h"
#include "widgets/message_box.h"
#include "widgets/overwrite_question.h"
#include "widgets/qt_text.h"

#include <QFileDialog>

#include <system_error>

namespace gx {

namespace {

constexpr int kTextExportNodeSetCaption = 2415;

} // namespace

RuleTableWindow *Make_OPC_UA_Server_Access(AppState &state, QWidget *parent) {
    auto *window = new RuleTableWindow(state, std::make_unique<OpcUaVariableTables>(),
                                       "TFOPC_UA_Server_Access", parent);
    window->Set_Lang();
    // The action captures `state` by reference, so the AppState must outlive the window.
    window->Set_Button_Action("Btn_ExportNodeSet",
                              [&state](RuleTableWindow &w) { Btn_ExportNodeSetClick(w, state); });
    return window;
}

void Btn_ExportNodeSetClick(RuleTableWindow &window, const AppState &state) {
    const auto *tables = dynamic_cast<const OpcUaVariableTables *>(&window.Tables());
    // A window over other tables, or tables that fail the check, end the export before any dialog
    // opens.
    if (tables == nullptr || !window.Check_Tables())
        return;
    QFileDialog dialog(&window, QText(kTextExportNodeSetCaption));
    dialog.setObjectName("SaveNodeSet");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the question below asks instead
    dialog.setDirectory(QUtf8(Path_Text(state.Conf_Dir)));
    dialog.setNameFilter("NodeSet2 XML (*.xml)");
    dialog.setDefaultSuffix("xml");
    // The suggested name is the model code plus ".NodeSet2.xml"; the dialog adds ".xml" when the
    // typed name has no suffix.
    dialog.selectFile(QUtf8(std::string(kModelProfile.model_code) + ".NodeSet2.xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::filesystem::path target = Path_From_Utf8(Utf8(dialog.selectedFiles().constFirst()));
    // Declining the overwrite question ends the export with the file left as it was.
    if (!Confirm_Overwrite(&window, target))
        return;
    const auto written = Write_NodeSet_File(*tables, target);
    if (!written) {
        Show_Error(&window, QUtf8(written.error()));
        return;
    }
    Show_Information(&window, QUtf8(Export_Confirmation(*written)));
}

} // namespace gx
