/*
 * Asks for the file name part, lets the user pick a folder in a save dialog, asks before replacing
 * an existing file, then writes the GSDML description from the project's parameter document and
 * reports the outcome. A cancel at any step ends the export quietly.
 */
#include "profinet/ui/profinet_export.h"

#include "common/file_io.h"
#include "profinet/gsdml.h"
#include "profinet/ui/profinet_file_name_window.h"
#include "widgets/message_box.h"
#include "widgets/overwrite_question.h"
#include "widgets/qt_text.h"

#include <QFileDialog>
#include <QFileInfo>

#include <system_error>

namespace gx {

void PROFINET_XML(QWidget *parent, const AppState &state, TFProfinetFileName &window) {
    if (window.exec() != QDialog::Accepted)
        return;
    const QString name = QUtf8(window.Name_File_XML());
    QFileDialog dialog(parent);
    dialog.setObjectName("SaveXML");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the question below asks instead
    dialog.setDirectory(QUtf8(Path_Text(state.Conf_Dir)));
    // The filter pattern is the composed name itself, so the picker lists only an earlier export
    // of the same name.
    dialog.setNameFilter("PROFINET XML (" + name + ")");
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The file is written under the composed name, in the folder of the file picked.
    const QString folder = QFileInfo(dialog.selectedFiles().constFirst()).absolutePath();
    const std::filesystem::path target =
        Path_From_Utf8(Utf8(folder)) / Path_From_Utf8(window.Name_File_XML());
    if (!Confirm_Overwrite(parent, target))
        return;
    // The parameter document may be missing; Write_Gsdml_File then uses the defaults.
    const auto written = Write_Gsdml_File(state.files.path(ProjectFile::ParGen), target);
    if (!written) {
        Show_Error(parent, QText(1274) + QUtf8(written.error()));
        return;
    }
    Show_Information(parent, QUtf8(Export_Confirmation(*written)));
}

} // namespace gx
