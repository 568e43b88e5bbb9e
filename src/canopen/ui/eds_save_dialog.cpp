#include "canopen/ui/eds_save_dialog.h"

#include "canopen/eds_export.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <QFileDialog>

namespace gx {

void Build_EDS_File(const AppState &state, QWidget *parent) {
    QFileDialog dialog(parent);
    dialog.setObjectName("SaveEDS");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("Electronic Data Sheet (*.eds)");
    dialog.setDefaultSuffix("eds");
    dialog.setDirectory(QPathText(state.Conf_Dir));
    // An existing file is replaced without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const auto written = Write_EDS_File(state.Conf_Dir, QPath(dialog.selectedFiles().constFirst()),
                                        Local_EDS_Time());
    if (!written) {
        Show_Error(parent, QUtf8(written.error()));
        return;
    }
    Show_Information(parent, QUtf8(Export_Confirmation(*written)));
}

} // namespace gx
