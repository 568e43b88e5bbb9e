#pragma once

#include "common/text_grid.h"
#include "ethernetip/eds_connections.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <filesystem>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace gx {

class ColumnGridModel;
class GridView;

// The connection chooser of an EDS file (TFEtherNEtIP_EDS): lists the connections the
// reader decodes from EDS_FileName and lets the user pick one. When the file holds none, the
// window says so (text 4115) once it shows and closes with Cancel. It writes nothing.
class TFEtherNEtIP_EDS : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit TFEtherNEtIP_EDS(QWidget *parent);
    ~TFEtherNEtIP_EDS() override;

    // The file to read at the next show.
    std::filesystem::path EDS_FileName;

    void Set_Lang() override;
    // The cells of the current row after OK, or nothing when no connection is listed.
    std::optional<ConnectionCells> Current_Connection() const;
    const std::vector<TConnData> &List_Conn() const { return m_list_conn; }
    // The table; built when not done yet.
    GridView *View() const {
        Ensure_Controls();
        return m_acg;
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The title, table and buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void FormShow();
    void ShowDatainGrid();
    void TCloseTimer();

    std::vector<TConnData> m_list_conn;
    ColumnGrid m_grid;
    QLabel *m_l_sw_desc = nullptr;
    GridView *m_acg = nullptr;
    ColumnGridModel *m_model = nullptr;
    QPushButton *m_btn_ok = nullptr;
    QPushButton *m_btn_cancel = nullptr;
    QTimer *m_tclose = nullptr;
};

} // namespace gx
