/*
 * Runs the EDS export from the main window. It reports an error before any dialog when the
 * configuration has nothing to describe, asks for the target file, asks its own overwrite
 * question, then writes the file and shows either the confirmation or the error.
 */
#include "canopen/ui/eds_save_dialog.h"

#include "canopen/eds_export.h"
#include "widgets/message_box.h"
#include "widgets/overwrite_question.h"
#include "widgets/qt_text.h"

#include <QFileDialog>

namespace gx {

void Build_EDS_File(const AppState &state, QWidget *parent) {
    // Nothing to describe is said before a file is asked for, as the EDE export does.
    if (const auto nothing = EDS_Nothing_To_Export(state.Conf_Dir)) {
        Show_Error(parent, QUtf8(*nothing));
        return;
    }
    QFileDialog dialog(parent);
    dialog.setObjectName("SaveEDS");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("Electronic Data Sheet (*.eds)");
    dialog.setDefaultSuffix("eds");
    dialog.setDirectory(QPathText(state.Conf_Dir));
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the question below asks instead
    // Cancelling, or accepting with no file, returns without writing anything.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::filesystem::path target = QPath(dialog.selectedFiles().constFirst());
    // Declining the overwrite question leaves the existing file untouched.
    if (!Confirm_Overwrite(parent, target))
        return;
    // The file is stamped with Local_EDS_Time. On failure, only the error message is shown.
    const auto written = Write_EDS_File(state.Conf_Dir, target, Local_EDS_Time());
    if (!written) {
        Show_Error(parent, QUtf8(written.error()));
        return;
    }
    Show_Information(parent, QUtf8(Export_Confirmation(*written)));
}

} // namespace gx
