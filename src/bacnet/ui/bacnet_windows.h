#pragma once

#include "bacnet/bacnet_client.h"
#include "bacnet/bacnet_server.h"
#include "tables/ui/rule_table_window.h"

#include <functional>

namespace gx {

class TFBACnet_Eng_Unit;
class TFImportEDEFile;

// The BACnet client access window (BACnet_Master_Access.xml): read and write tables, and the
// import of objects from a device's EDE file. The import window is created after this one, so
// it is looked up when the import runs.
class TFBACnetAccess : public RuleTableWindow {
    Q_OBJECT
public:
    using ImportWindowFinder = std::function<TFImportEDEFile *()>;
    TFBACnetAccess(AppState &state, ImportWindowFinder import_window, QWidget *parent);
    BACnetClientTables &Client() { return static_cast<BACnetClientTables &>(Tables()); }

    // The EDE import after the file was chosen (Btn_Import_CSVClick without the file dialog).
    void Import_EDE_File(const std::filesystem::path &file);
    // The folder the file dialog opens in: the last one an EDE file was taken from.

protected:
    void FormShow() override;

private:
    void Btn_Import_CSVClick();

    ImportWindowFinder m_import_window;
    QString m_ede_folder;
};

// The BACnet server objects window (BACnet_Slave.xml); a double click on an Eng. Unit cell
// opens the unit chooser.
class TFBACnetSlaveSetAccess : public RuleTableWindow {
    Q_OBJECT
public:
    TFBACnetSlaveSetAccess(AppState &state, TFBACnet_Eng_Unit &unit_chooser, QWidget *parent);
    BACnetServerTables &Server() { return static_cast<BACnetServerTables &>(Tables()); }
};

// The main window's "BACnet EDE File" command: asks for the target file (starting in the
// configuration folder), asks before replacing a file, and writes the export.
void BACnet_EDE_File(const AppState &state, QWidget *parent);

} // namespace gx
