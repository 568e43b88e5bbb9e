/*
 * Shows the connections of an EDS file in a chooser dialog from which the user picks one to
 * import. FormShow reads EDS_FileName and keeps the decoded list, then ShowDatainGrid rebuilds a
 * nine-column grid from it, one row per connection through Connection_Cells. When no connection is
 * found, a single-shot timer shows an error and rejects the dialog after the show.
 * Current_Connection returns the cells of the selected row, read back from the grid, whose two
 * header-size columns are the only editable ones.
 */
#include "ethernetip/ui/ethernetip_eds_window.h"

#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace gx {

namespace {

constexpr int kColumnTitles = 4106; // Connection, ... Dim Header T > O: 4106 to 4114

// The nine text columns; the two header sizes offer "Default" and take any text.
std::vector<ColumnSpec> Connection_Columns() {
    // Every column is read-only except the two header sizes, which the user may edit before
    // choosing.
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
    : ChooserDialog("TFEtherNEtIP_EDS", QSize(1150, 337), parent), m_grid(1, Connection_Columns()) {
    m_model = new ColumnGridModel(&m_grid, this);
    // A 10 ms single-shot timer, so the close for an empty list runs from the event loop after
    // FormShow returns.
    m_tclose = new QTimer(this);
    m_tclose->setObjectName("TClose");
    m_tclose->setInterval(10);
    m_tclose->setSingleShot(true);
    connect(m_tclose, &QTimer::timeout, this, [this] { TCloseTimer(); });
    Set_Lang();
}

ChooserTexts TFEtherNEtIP_EDS::Chooser_Texts() const {
    return {.title = 4100,
            .description = 4101,
            .ok = 4102,
            .cancel = 4103,
            .ok_hint = 4104,
            .cancel_hint = 4105};
}

void TFEtherNEtIP_EDS::Build_Content(QVBoxLayout *layout) {
    m_acg = Make_Grid("ACG", m_model, this);
    m_acg->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_acg->setSelectionMode(QAbstractItemView::SingleSelection);
    m_acg->verticalHeader()->hide(); // no fixed column: the first column names the connection
    layout->addWidget(m_acg, 1);
}

TFEtherNEtIP_EDS::~TFEtherNEtIP_EDS() {
    // The view reads the grid, a member that goes before the children: remove it first.
    delete m_acg;
    delete m_model;
}

void TFEtherNEtIP_EDS::Set_Model_Texts() {
    for (int c = 1; c <= 9; ++c)
        m_grid.Set_Title(c, Text(kColumnTitles + c - 1));
    m_model->Titles_Changed();
    Fit_Columns_To_Titles();
}

void TFEtherNEtIP_EDS::Fit_Columns_To_Titles() {
    if (m_acg == nullptr)
        return; // built at the first show
    // A column is at least as wide as its title needs in the language: no title is cut.
    QHeaderView *header = m_acg->horizontalHeader();
    // Never narrows a column: e.g. a 95-pixel column whose title needs 120 pixels becomes 120.
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column,
                              std::max(header->sectionSize(column), header->sectionSizeHint(column)));
}

void TFEtherNEtIP_EDS::FormShow() {
    m_list_conn.clear();
    // A read failure is treated like a file without connections: the list stays empty and the
    // dialog closes with an error.
    const Result<std::vector<TConnData>> read = Read_EDS_Connections(EDS_FileName);
    if (read)
        m_list_conn = *read;
    ShowDatainGrid();
}

void TFEtherNEtIP_EDS::ShowDatainGrid() {
    // An empty list still gets one blank row; Current_Connection refuses it because the list is
    // empty.
    const int rows = m_list_conn.empty() ? 1 : static_cast<int>(m_list_conn.size());
    // The grid is replaced here, so its titles must be set again and not only in Set_Model_Texts.
    m_grid = ColumnGrid(rows, Connection_Columns());
    for (int c = 1; c <= 9; ++c)
        m_grid.Set_Title(c, Text(kColumnTitles + c - 1));
    for (int row = 1; row <= static_cast<int>(m_list_conn.size()); ++row) {
        const ConnectionCells cells =
            Connection_Cells(m_list_conn[static_cast<std::size_t>(row - 1)]);
        for (int c = 0; c < 9; ++c)
            m_grid.Set_Cell(row, c + 1, cells[static_cast<std::size_t>(c)]);
    }
    // The model is pointed at the new grid and the view re-reads the column specs before the
    // widths are fitted.
    m_model->Set_Grid(&m_grid);
    m_acg->Apply_Columns();
    Fit_Columns_To_Titles();
    if (m_list_conn.empty()) {
        m_tclose->start();
        return;
    }
    // The first connection is selected at once, so Current_Connection returns it unless the user
    // picks another row.
    m_acg->Set_Current_Cell(1, 1);
}

void TFEtherNEtIP_EDS::TCloseTimer() {
    m_tclose->stop();
    // The error is shown before reject, so the caller sees the dialog cancelled only after the
    // message is closed.
    Show_Error(this, QText(4115));
    reject();
}

std::optional<ConnectionCells> TFEtherNEtIP_EDS::Current_Connection() const {
    // m_acg is set only by Build_Content, so the controls are made sure of before it is read.
    Ensure_Controls();
    const int row = m_acg->Current_Grid_Row();
    // Rows are 1-based; the blank row of an empty list and a row outside the grid give nothing.
    if (m_list_conn.empty() || row < 1 || row > m_grid.Last_Row())
        return std::nullopt;
    ConnectionCells cells;
    // Cells are read from the grid, not from m_list_conn, so edited header sizes are what the
    // caller receives.
    for (int c = 0; c < 9; ++c)
        cells[static_cast<std::size_t>(c)] = m_grid.Cell(row, c + 1);
    return cells;
}

} // namespace gx
