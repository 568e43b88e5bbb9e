#pragma once

#include "common/check_grid.h"
#include "opcua/variable_document.h"
#include "project/app_state.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"
#include "widgets/row_command_buttons.h"

#include <filesystem>

#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gx {

class CheckGridModel;
class GridView;

// The OPC UA Server variables editor: the 250-row variable table of the open configuration.
// Each showing resets the table and loads OPC_UA_Server.xml; OK checks the table and writes
// the document; Cancel drops the edits.
class TFOPC_UA_Server_Access : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    TFOPC_UA_Server_Access(AppState &state, QWidget *parent);
    ~TFOPC_UA_Server_Access() override;
    void Set_Lang() override;

    // The grid shown (for the tests and the check).
    const CheckGrid &Grid() const { return m_grid; }
    // Builds the window's controls when not done yet.
    GridView *Grid_View();

    // Cancel, Escape and the title bar's button: after edits the user is asked whether to
    // discard them.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The title, table, find line and buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void FormShow();
    // The reason the document could not be read, or the rows it held beyond the table.
    void Report_Load(const std::optional<std::string> &unreadable, int document_rows);
    bool Controllo_dati(const OpcUaVariableTable &table);
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void Btn_ExportNodeSetClick();
    void Export_Csv();
    void Import_Csv();

public:
    // The next show puts the cursor on this row (the data-array map opens the editor there).
    void Show_Row_At_Next_Show(int row) { m_next_show_row = row; }
    // Imports a CSV file into the table: every bad line is shown with its number before
    // anything changes; the user chooses the good rows or nothing. One undo step.
    bool Import_Csv_File(const std::filesystem::path &file);

private:
    void ASGCellEdited(int row, int column);
    int Selected_Row() const;
    void Place_Controls();
    void Show_Cell(int row, int column);

    AppState &m_state;
    CheckGrid m_grid;
    // Rows of the document after the table's last row, kept as stored until the next save.
    std::vector<OpcUaDocumentRow> m_surplus;
    // The table as loaded, to tell whether the user changed anything.
    OpcUaVariableTable m_loaded;
    bool m_do_copy = false; // a row was copied during this showing (Paste Row needs it)

    QLabel *m_l_sw_desc = nullptr;
    CheckGridModel *m_model = nullptr; // child of this window
    QLineEdit *m_find = nullptr;       // child of this window
    int m_next_show_row = 0;
    QAction *m_export_csv = nullptr; // children of the table view
    QAction *m_import_csv = nullptr;
    GridView *m_asg = nullptr;
    RowCommandButtons m_buttons;
    QPushButton *m_btn_export_nodeset = nullptr;
};

} // namespace gx
