/*
 * Two rule-table windows over the BACnet client and server tables, plus the command that writes
 * the EDE export. In the client window, the import button opens a file dialog and remembers its
 * folder. Import_EDE_File then hands the file to the import window, which it gets from the finder
 * at that moment, and inserts the rows chosen there into the client tables. The server window
 * sends its unit cells to the shared unit chooser. The export command checks that there is
 * something to write, then asks for the target and for any overwrite, and only then writes.
 */
#include "bacnet/ui/bacnet_windows.h"

#include "bacnet/ede_export.h"
#include "bacnet/ede_import.h"
#include "bacnet/ui/eng_unit_window.h"
#include "bacnet/ui/import_ede_window.h"
#include "widgets/message_box.h"
#include "widgets/overwrite_question.h"
#include "widgets/qt_text.h"
#include "widgets/window_title.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace gx {

namespace {

constexpr int kTextMissingBACnetType = 2157;

} // namespace

// The import window is kept as a finder and is only called when an import runs, so it need not
// exist while this window is being built.
TFBACnetAccess::TFBACnetAccess(AppState &state, ImportWindowFinder import_window, QWidget *parent)
    : RuleTableWindow(state, std::make_unique<BACnetClientTables>(), "TFBACnetAccess", parent),
      m_import_window(std::move(import_window)) {
    // A narrow screen gets the narrow window.
    if (const QScreen *screen = QGuiApplication::primaryScreen();
        screen != nullptr && screen->geometry().width() < 1271)
        resize(1000, height());
    // The RuleTableWindow argument of the action is not used; the button simply runs the import
    // dialog.
    Set_Button_Action("Btn_Import_CSV", [this](RuleTableWindow &) { Btn_Import_CSVClick(); });
    Set_Lang();
}

void TFBACnetAccess::FormShow() {
    RuleTableWindow::FormShow();
    // The error is posted on a zero timer so it appears after the window is on screen. The
    // isVisible test drops it if the window was closed before the timer fired.
    if (Client().BACnet_Type_Missing())
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Show_Error(this, QText(kTextMissingBACnetType));
        });
}

void TFBACnetAccess::Btn_Import_CSVClick() {
    QFileDialog dialog(this);
    dialog.setObjectName("OD_EDE");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("BACnet EDE File (*.csv)");
    if (!m_ede_folder.isEmpty())
        dialog.setDirectory(m_ede_folder);
    // Cancel, or an empty selection, leaves m_ede_folder unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::filesystem::path file = QPath(dialog.selectedFiles().constFirst());
    // The folder is remembered before the existence check, so the next dialog opens there even
    // when the file is then not imported.
    m_ede_folder = QPathText(file.parent_path());
    std::error_code error;
    // With the error_code overload, a failed check gives false instead of throwing, and the file
    // is then not imported.
    if (std::filesystem::exists(file, error))
        Import_EDE_File(file);
}

void TFBACnetAccess::Import_EDE_File(const std::filesystem::path &file) {
    // If there is no finder, or the finder returns null, the click does nothing.
    TFImportEDEFile *window = m_import_window ? m_import_window() : nullptr;
    if (window == nullptr)
        return;
    // The import window reads the file in its FormShow, so the file and type must be set before
    // exec.
    window->Set_EDE_File(file, Client().App_BACnet_Type());
    if (window->exec() != QDialog::Accepted)
        return;
    const EdeInsertResult result =
        Insert_EDE_Vars(Client(), window->List().List_EDE_Var(), window->ID_IP());
    // Every table is refreshed, not only the one that received rows.
    for (int t = 0; t < Tables().Table_Count(); ++t)
        Refresh_Table(t);
    // An empty message means no row was left out, and then nothing is shown.
    if (const std::string left_out = Left_Out_Message(result); !left_out.empty())
        Show_Error(this, QUtf8(left_out));
}

TFBACnetSlaveSetAccess::TFBACnetSlaveSetAccess(AppState &state, TFBACnet_Eng_Unit &unit_chooser,
                                               QWidget *parent)
    : RuleTableWindow(state, std::make_unique<BACnetServerTables>(), "TFBACnetSlaveSetAccess",
                      parent) {
    // The chooser is held by reference, so it must outlive this window. Choose returns nothing on
    // Cancel.
    Set_Cell_Chooser("TFBACnet_Eng_Unit", [&unit_chooser](QWidget *, const std::string &current) {
        return unit_chooser.Choose(current);
    });
    Set_Lang();
}

// export_state is static, so it lives for the whole run and is shared by every call.
void BACnet_EDE_File(const AppState &state, QWidget *parent) {
    // The device instance of the last export stays for the run (a later parameter document
    // without it keeps it).
    static EdeExportState export_state;
    // Nothing to export is said before a file is asked for, as the EDS export does.
    if (const auto nothing = EDE_Nothing_To_Export(state.Conf_Dir)) {
        Show_Error(parent, QUtf8(*nothing));
        return;
    }
    QFileDialog dialog(parent);
    dialog.setObjectName("SD1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("CSV (MS-DOS) (*.csv)");
    dialog.setDirectory(QPathText(state.Conf_Dir));
    // The question below replaces the dialog's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::filesystem::path target =
        EDE_Target_Path(QPath(dialog.selectedFiles().constFirst()));
    // If the user declines the overwrite, nothing is written.
    if (!Confirm_Overwrite(parent, target))
        return;
    const auto written = Export_EDE_File(state.Conf_Dir, state.settings.Conf_Name, target,
                                         export_state, Local_Time_Now());
    // A failed export shows its error text, and no confirmation follows.
    if (!written) {
        Show_Error(parent, QUtf8(written.error()));
        return;
    }
    Show_Information(parent, QUtf8(Export_Confirmation(*written)));
}

} // namespace gx
