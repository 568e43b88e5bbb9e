#pragma once

#include "devicenet/dnet_offsets.h"
#include "project/app_state.h"
#include "widgets/chooser_dialog.h"
#include "widgets/row_target.h"

class QLabel;
class QTabWidget;

namespace gx {

class DocumentWatch;

class ColumnGridModel;
class GridView;

// The offset window of the DeviceNet master (TFDefOffset): the slaves of the saved network,
// and for the selected slave the array position of each input and output byte.
class TFDefOffset : public ChooserDialog, public RowTarget {
    Q_OBJECT
public:
    TFDefOffset(AppState &state, QWidget *parent);
    ~TFDefOffset() override;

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
    void Show_Row_At_Next_Show(int table, int slave) override {
        m_next_table = table;
        m_next_slave = slave;
    }

private:
    ChooserTexts Chooser_Texts() const override;
    // The slave table, and the byte tables on their tabs.
    void Build_Content(QVBoxLayout *layout) override;
    void Set_Model_Texts() override;
    void Set_Content_Texts() override;
    void FormShow() override;
    void ACG_DN_SlavesClick(int row);
    void Show_Byte_Tables();
    void Btn_OKClick() override;

    AppState &m_state;
    DeviceNetOffsets m_offsets;
    DocumentWatch *m_watch; // a child: the loaded document's stamp and the save under the lock
    QLabel *m_l_select_slave = nullptr;
    QLabel *m_l_position = nullptr;
    QLabel *m_l_none = nullptr;
    QTabWidget *m_page_control = nullptr;
    GridView *m_slave_view = nullptr;
    ColumnGridModel *m_slave_model = nullptr;
    GridView *m_byte_views[2] = {};
    ColumnGridModel *m_byte_models[2] = {};
    int m_next_table = DeviceNetOffsets::kByteIn;
    int m_next_slave = 0; // 0: the first slave, as every show
};

} // namespace gx
