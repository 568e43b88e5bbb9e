#include "ethernetip/ui/ethernetip_eds_window.h"

#include "project/model_profile.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/row_command_buttons.h"
#include "widgets/title_area.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace gx {

namespace {

constexpr int kColumnTitles = 4106; // Connection, ... Dim Header T > O: 4106 to 4114

// The nine text columns; the two header sizes offer "Default" and take any text.
std::vector<ColumnSpec> Connection_Columns() {
    std::vector<ColumnSpec> columns(9);
    constexpr int kWidths[9] = {95, 180, 250, 100, 110, 100, 110, 115, 115};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        columns[c].read_only = true;
        columns[c].width = kWidths[c];
    }
    const SharedListItems header_items = Make_List_Items({"Default"});
    for (int c : {kConnCell_DimHeaderOT, kConnCell_DimHeaderTO}) {
        columns[static_cast<std::size_t>(c)].kind = ColumnKind::List_Free_Entry;
        columns[static_cast<std::size_t>(c)].items = header_items;
        columns[static_cast<std::size_t>(c)].read_only = false;
    }
    return columns;
}

} // namespace

TFEtherNEtIP_EDS::TFEtherNEtIP_EDS(QWidget *parent)
    : DeferredDialog(parent), m_grid(1, Connection_Columns()) {
    setObjectName("TFEtherNEtIP_EDS");
    setModal(true);
    resize(1150, 337);

    m_model = new ColumnGridModel(&m_grid, this);
    m_tclose = new QTimer(this);
    m_tclose->setObjectName("TClose");
    m_tclose->setInterval(10);
    m_tclose->setSingleShot(true);
    connect(m_tclose, &QTimer::timeout, this, [this] { TCloseTimer(); });
    Set_Lang();
    // The controls are built at the first show or when asked for (Build_Controls).
}

void TFEtherNEtIP_EDS::Build_Controls() {
    auto *layout = new QVBoxLayout(this);
    const TitleArea title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    m_l_sw_desc = title.sw_desc;
    layout->addWidget(title.sw_code);
    layout->addWidget(title.sw_desc);

    m_acg = new GridView(this);
    m_acg->setObjectName("ACG");
    m_acg->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_acg->setSelectionMode(QAbstractItemView::SingleSelection);
    m_acg->verticalHeader()->hide(); // no fixed column: the first column names the connection
    m_acg->Set_Grid_Model(m_model);
    layout->addWidget(m_acg, 1);

    const OkCancelButtons buttons = Add_Ok_Cancel_Row(this, layout);
    m_btn_ok = buttons.ok;
    m_btn_cancel = buttons.cancel;
    connect(m_btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Control_Texts();
}

TFEtherNEtIP_EDS::~TFEtherNEtIP_EDS() {
    // The view reads the grid, a member that goes before the children: remove it first.
    delete m_acg;
    delete m_model;
}

void TFEtherNEtIP_EDS::Set_Lang() {
    setWindowTitle(QText(4100));
    for (int c = 1; c <= 9; ++c)
        m_grid.Set_Title(c, Text(kColumnTitles + c - 1));
    m_model->Titles_Changed();
    if (Controls_Built())
        Set_Control_Texts();
}

void TFEtherNEtIP_EDS::Set_Control_Texts() {
    m_l_sw_desc->setText(QText(4101));
    m_btn_ok->setText(QText(4102));
    m_btn_cancel->setText(QText(4103));
    m_btn_ok->setToolTip(QText(4104));
    m_btn_cancel->setToolTip(QText(4105));
}

void TFEtherNEtIP_EDS::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFEtherNEtIP_EDS::FormShow() {
    m_list_conn.clear();
    const Result<std::vector<TConnData>> read = Read_EDS_Connections(EDS_FileName);
    if (read)
        m_list_conn = *read;
    ShowDatainGrid();
}

void TFEtherNEtIP_EDS::ShowDatainGrid() {
    const int rows = m_list_conn.empty() ? 1 : static_cast<int>(m_list_conn.size());
    m_grid = ColumnGrid(rows, Connection_Columns());
    for (int c = 1; c <= 9; ++c)
        m_grid.Set_Title(c, Text(kColumnTitles + c - 1));
    for (int row = 1; row <= static_cast<int>(m_list_conn.size()); ++row) {
        const ConnectionCells cells =
            Connection_Cells(m_list_conn[static_cast<std::size_t>(row - 1)]);
        for (int c = 0; c < 9; ++c)
            m_grid.Set_Cell(row, c + 1, cells[static_cast<std::size_t>(c)]);
    }
    m_model->Set_Grid(&m_grid);
    m_acg->Apply_Columns();
    if (m_list_conn.empty()) {
        m_tclose->start();
        return;
    }
    m_acg->Set_Current_Cell(1, 1);
}

void TFEtherNEtIP_EDS::TCloseTimer() {
    m_tclose->stop();
    Show_Error(this, QText(4115));
    reject();
}

std::optional<ConnectionCells> TFEtherNEtIP_EDS::Current_Connection() const {
    Ensure_Controls();
    const int row = m_acg->Current_Grid_Row();
    if (m_list_conn.empty() || row < 1 || row > m_grid.Last_Row())
        return std::nullopt;
    ConnectionCells cells;
    for (int c = 0; c < 9; ++c)
        cells[static_cast<std::size_t>(c)] = m_grid.Cell(row, c + 1);
    return cells;
}

} // namespace gx
