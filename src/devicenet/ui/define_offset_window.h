#pragma once

#include "devicenet/dnet_offsets.h"
#include "project/app_state.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace gx {

class ColumnGridModel;
class GridView;

// The offset window of the DeviceNet master (TFDefOffset): the slaves of the saved network,
// and for the selected slave the array position of each input and output byte.
class TFDefOffset : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    TFDefOffset(AppState &state, QWidget *parent);
    ~TFDefOffset() override;

    void Set_Lang() override;

    DeviceNetOffsets &Offsets() { return m_offsets; }
    // The views; build the window's controls when not done yet.
    GridView *Slave_View();
    GridView *Byte_View(int table);
    QTabWidget *Page_Control() {
        Ensure_Controls();
        return m_page_control;
    }
    // The next show selects slave `slave` (from 1) on the page of byte table `table` instead of
    // the first slave's input bytes (the data map opens the window at a slave's bytes).
    void Show_Slave_At_Next_Show(int table, int slave) {
        m_next_table = table;
        m_next_slave = slave;
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The title, tables and buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void FormShow();
    void ACG_DN_SlavesClick(int row);
    void Show_Byte_Tables();
    void Btn_OKClick();

    AppState &m_state;
    DeviceNetOffsets m_offsets;
    QLabel *m_l_sw_desc = nullptr;
    QLabel *m_l_select_slave = nullptr;
    QLabel *m_l_position = nullptr;
    QLabel *m_l_none = nullptr;
    QTabWidget *m_page_control = nullptr;
    GridView *m_slave_view = nullptr;
    ColumnGridModel *m_slave_model = nullptr;
    GridView *m_byte_views[2] = {};
    ColumnGridModel *m_byte_models[2] = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_next_table = DeviceNetOffsets::kByteIn;
    int m_next_slave = 0; // 0: the first slave, as every show
};

} // namespace gx
