/*
 * Runs the MIB export in two steps. A save dialog, filtered to .mib and opened in the
 * configuration folder, picks the target. Then the program's own overwrite question comes, and the
 * writer builds the MIB from the project's SNMP_Trap file path, ending with an error or a
 * confirmation box.
 */
#include "snmp/ui/snmp_mib_export.h"

#include "common/file_io.h"
#include "snmp/mib_writer.h"
#include "widgets/message_box.h"
#include "widgets/overwrite_question.h"
#include "widgets/qt_text.h"

#include <QFileDialog>
#include <QFileInfo>

namespace gx {

void Export_SNMP_MIB(AppState &state, QWidget *parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName("SaveMIB");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("Management Information Base (*.mib)");
    dialog.setDefaultSuffix("mib");
    dialog.setDirectory(QUtf8(Path_Text(state.Conf_Dir)));
    // The overwrite question is the program's own, as for every export.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A cancel, or a dialog with no file chosen, ends the export without any message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    Export_SNMP_MIB_To(state, parent, dialog.selectedFiles().constFirst());
}

void Export_SNMP_MIB_To(AppState &state, QWidget *parent, const QString &target) {
    if (!Confirm_Overwrite(parent, Path_From_Utf8(Utf8(target))))
        return;
    // Reads the SNMP_Trap file from disk, not the open tables.
    const auto written =
        Write_MIB_File(state.files.path(ProjectFile::SNMP_Trap), Path_From_Utf8(Utf8(target)));
    if (!written.ok()) {
        Show_Error(parent, QUtf8(written.error()));
        return;
    }
    Show_Information(parent, QUtf8(Export_Confirmation(*written)));
}

} // namespace gx
