/*
 * Runs the Import EDS command of the EtherNet/IP scanner table. A file dialog picks one existing
 * .eds file, and the chooser reads that file and lets the user pick one of its connections. The
 * cells of that connection then go to the table's Import_Connection.
 */
#include "ethernetip/ui/ethernetip_master_import.h"

#include "common/file_io.h"
#include "ethernetip/ethernetip_master.h"
#include "widgets/qt_text.h"

#include <QFileDialog>

namespace gx {

void Btn_Import_EDSClick(RuleTableWindow &window, TFEtherNEtIP_EDS *chooser) {
    auto *tables = dynamic_cast<EtherNetIPMasterTables *>(&window.Tables());
    if (chooser == nullptr || tables == nullptr)
        return;
    QFileDialog dialog(&window);
    dialog.setObjectName("OpenEDS");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("EtherNet/IP EDS (*.eds)");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    chooser->EDS_FileName = Path_From_Utf8(Utf8(dialog.selectedFiles().constFirst()));
    if (chooser->exec() != QDialog::Accepted)
        return;
    const std::optional<ConnectionCells> connection = chooser->Current_Connection();
    if (!connection)
        return;
    // The window is redrawn only when Import_Connection reports a positive count; zero or less
    // leaves the table as shown.
    if (tables->Import_Connection(*connection) > 0)
        window.Refresh_Table(0);
}

} // namespace gx
