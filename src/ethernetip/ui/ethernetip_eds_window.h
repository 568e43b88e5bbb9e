#pragma once

#include "common/text_grid.h"
#include "ethernetip/eds_connections.h"
#include "widgets/chooser_dialog.h"

#include <filesystem>
#include <optional>
#include <vector>

class QTimer;

namespace gx {

class ColumnGridModel;
class GridView;

// The connection chooser of an EDS file (TFEtherNEtIP_EDS): lists the connections the
// reader decodes from EDS_FileName and lets the user pick one. When the file holds none, the
// window says so (text 4115) once it shows and closes with Cancel. It writes nothing.
class TFEtherNEtIP_EDS : public ChooserDialog {
    Q_OBJECT
public:
    explicit TFEtherNEtIP_EDS(QWidget *parent);
    ~TFEtherNEtIP_EDS() override;

    // The file to read at the next show.
    std::filesystem::path EDS_FileName;

    // The cells of the current row after OK, or nothing when no connection is listed.
    std::optional<ConnectionCells> Current_Connection() const;
    // The table; built when not done yet.
    GridView *View() const {
        Ensure_Controls();
        return m_acg;
    }

private:
    ChooserTexts Chooser_Texts() const override;
    // The table of connections.
    void Build_Content(QVBoxLayout *layout) override;
    void Set_Model_Texts() override;
    // Widens each column that its title would not fit.
    void Fit_Columns_To_Titles();
    void FormShow() override;
    void ShowDatainGrid();
    void TCloseTimer();

    std::vector<TConnData> m_list_conn;
    ColumnGrid m_grid;
    GridView *m_acg = nullptr;
    ColumnGridModel *m_model = nullptr;
    QTimer *m_tclose = nullptr;
};

} // namespace gx
