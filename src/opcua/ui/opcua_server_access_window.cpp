#include "opcua/ui/opcua_server_access_window.h"

#include "common/file_io.h"
#include "opcua/nodeset_export.h"
#include "opcua/variable_csv.h"
#include "opcua/variable_grid.h"
#include "project/model_profile.h"
#include "widgets/csv_import_question.h"
#include "widgets/fitted_text.h"
#include "widgets/grid_model.h"
#include "widgets/grid_questions.h"
#include "widgets/grid_view.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/title_area.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <array>

namespace gx {

namespace {

constexpr int kTextCaption = 1400;
constexpr int kTextDescription = 1401;
constexpr int kTextDeleteQuestion = 1428;
constexpr int kTextUnsavedRows = 1306;
constexpr int kTextSurplusLoaded = 1431;
constexpr int kTextKeepSurplus = 1432;
constexpr int kTextUnreadable = 1433;
constexpr int kTextNotWritten = 1434;
constexpr int kTextOverlap = 1460;
constexpr int kTextDiscard = 1461;

constexpr int kInitialWidth = 1200;
constexpr int kInitialHeight = 337;
constexpr int kExportWidth = 140;
constexpr int kTextExportNodeSet = 2413;
constexpr int kTextExportNodeSetHint = 2414;
constexpr int kTextExportNodeSetCaption = 2415;
constexpr int kTextOverwriteFile = 1608;

const RowCommandTexts kButtonTexts = {.ok = 1402,
                                      .cancel = 1403,
                                      .del_row = 1404,
                                      .ins_row = 1405,
                                      .copy_row = 1406,
                                      .paste_row = 1407,
                                      .ok_hint = 1408,
                                      .cancel_hint = 1409,
                                      .del_row_hint = 1410,
                                      .ins_row_hint = 1411,
                                      .copy_row_hint = 1412,
                                      .paste_row_hint = 1413};

// Column widths in pixels, columns 1 to 7.
constexpr std::array<int, 7> kColumnWidths = {60, 110, 80, 70, 300, 100, 380};

} // namespace

TFOPC_UA_Server_Access::TFOPC_UA_Server_Access(AppState &state, QWidget *parent)
    : DeferredDialog(parent), m_state(state), m_grid(Make_OPC_UA_Grid()) {
    setObjectName("TFOPC_UA_Server_Access");
    // The initial size shows ten rows; the user may enlarge or maximise the window for more.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The smallest width keeps the row of buttons apart: the export button (left at 480), a gap
    // of 8, then OK and Cancel (the last 216 pixels of the row).
    setMinimumSize(480 + kExportWidth + 8 + 216, 240);
    resize(kInitialWidth, kInitialHeight);

    for (int column = kOpcUaColEnable; column <= kOpcUaColMnemonic; ++column) {
        ColumnSpec spec = m_grid.Column(column);
        spec.width = kColumnWidths[static_cast<std::size_t>(column - 1)];
        m_grid.Set_Column(column, std::move(spec));
    }
    m_model = new CheckGridModel(&m_grid, this);
    connect(m_model, &GridModel::Cell_Edited, this,
            [this](int row, int column) { ASGCellEdited(row, column); });
    Set_Lang();
    // The title, table, find line and buttons are built at the first show or the first call
    // that needs them (Build_Controls): the window is created at start and often never opened.
}

GridView *TFOPC_UA_Server_Access::Grid_View() {
    Ensure_Controls();
    return m_asg;
}

void TFOPC_UA_Server_Access::Build_Controls() {
    auto title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    title.sw_code->move(8, 4);
    m_l_sw_desc = title.sw_desc;

    m_asg = new GridView(this);
    m_asg->setObjectName("ASG");
    m_asg->Set_Grid_Model(m_model);
    // The find line: Ctrl+F in the table comes here; typing filters the rows.
    m_find = new QLineEdit(this);
    m_find->setObjectName("E_Find");
    m_find->setClearButtonEnabled(true);
    m_asg->Set_Find_Bar(m_find);
    connect(m_find, &QLineEdit::textChanged, m_asg,
            [this](const QString &text) { m_asg->Set_Filter(text); });
    connect(m_find, &QLineEdit::returnPressed, m_asg, [this] { m_asg->Find_Next(m_find->text()); });
    m_export_csv = new QAction(m_asg);
    m_import_csv = new QAction(m_asg);
    connect(m_export_csv, &QAction::triggered, this, [this] { Export_Csv(); });
    connect(m_import_csv, &QAction::triggered, this, [this] { Import_Csv(); });
    m_asg->Add_Menu_Action(m_export_csv);
    m_asg->Add_Menu_Action(m_import_csv);

    m_buttons = Make_Row_Command_Buttons(this);
    m_btn_export_nodeset = new QPushButton(this);
    m_btn_export_nodeset->setObjectName("Btn_ExportNodeSet");
    m_btn_export_nodeset->setAutoDefault(false);
    Place_Controls();
    connect(m_buttons.del_row, &QPushButton::clicked, this, [this] { Btn_DelRowClick(); });
    connect(m_buttons.ins_row, &QPushButton::clicked, this, [this] { Btn_InsRowClick(); });
    connect(m_buttons.copy_row, &QPushButton::clicked, this, [this] { Btn_CopyRowClick(); });
    connect(m_buttons.paste_row, &QPushButton::clicked, this, [this] { Btn_PasteRowClick(); });
    connect(m_btn_export_nodeset, &QPushButton::clicked, this,
            [this] { Btn_ExportNodeSetClick(); });
    connect(m_buttons.ok, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(m_buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Control_Texts();
}

TFOPC_UA_Server_Access::~TFOPC_UA_Server_Access() {
    // The view and model read m_grid, which goes before the children the widget base deletes:
    // remove them first (a visible view still asks its model while hiding).
    delete m_asg;
    delete m_model;
}

void TFOPC_UA_Server_Access::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    Place_Controls();
}

// The grid takes whatever the window gives; the buttons stay in a row below it, the find line
// at the right end of the title area.
void TFOPC_UA_Server_Access::Place_Controls() {
    if (m_asg == nullptr)
        return; // not built yet: Build_Controls places them
    const int buttons_top = height() - 37;
    m_asg->setGeometry(8, 60, width() - 16, buttons_top - 68);
    m_find->setGeometry(width() - 268, 30, 260, 24);
    m_l_sw_desc->setGeometry(8, 38, std::max(0, width() - 268 - 16), 18);
    m_buttons.del_row->setGeometry(8, buttons_top, 110, 28);
    m_buttons.ins_row->setGeometry(126, buttons_top, 110, 28);
    m_buttons.copy_row->setGeometry(244, buttons_top, 110, 28);
    m_buttons.paste_row->setGeometry(362, buttons_top, 110, 28);
    m_btn_export_nodeset->setGeometry(480, buttons_top, kExportWidth, 28);
    m_buttons.ok->setGeometry(width() - 216, buttons_top, 100, 28);
    m_buttons.cancel->setGeometry(width() - 108, buttons_top, 100, 28);
}

void TFOPC_UA_Server_Access::Set_Lang() {
    setWindowTitle(QText(kTextCaption));
    Set_OPC_UA_Grid_Texts(m_grid);
    m_model->Titles_Changed();
    if (Controls_Built())
        Set_Control_Texts();
}

void TFOPC_UA_Server_Access::Set_Control_Texts() {
    m_asg->Set_Lang();
    m_find->setPlaceholderText(QText(1331));
    m_export_csv->setText(QText(1322));
    m_import_csv->setText(QText(1323));
    m_find->setToolTip(QText(1321));
    // The controls have fixed sizes here: a caption that does not fit is elided.
    Set_Fitted_Text(m_l_sw_desc, QText(kTextDescription));
    m_buttons.Set_Texts(kButtonTexts);
    Set_Fitted_Text(m_btn_export_nodeset, QText(kTextExportNodeSet), QText(kTextExportNodeSetHint));
}

void TFOPC_UA_Server_Access::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFOPC_UA_Server_Access::FormShow() {
    Ensure_Controls();
    m_do_copy = false;
    m_asg->Set_Options(
        {m_state.settings.Enable_Jump_Field_Tables, m_state.settings.Double_Click_Auto_Size});
    OpcUaLoadResult loaded = Load_OPC_UA_Variables(m_state.files.path(ProjectFile::OPC_UA_Server));
    Put_OPC_UA_Table(m_grid, loaded.table);
    m_loaded = Get_OPC_UA_Table(m_grid);
    m_surplus = std::move(loaded.surplus);
    m_model->All_Changed();
    m_model->Clear_History(); // undo reaches back to this show only
    m_find->clear();
    m_asg->Set_Current_Cell(m_next_show_row > 0 ? m_next_show_row : 1, kOpcUaColEnable);
    m_next_show_row = 0;
    m_asg->setFocus();
    if (loaded.unreadable || !m_surplus.empty()) {
        // After the window is up, so that the message stands in front of the table it explains.
        const int document_rows = kOpcUaVariableRows + static_cast<int>(m_surplus.size());
        // An unreadable document is reported with the reason, never shown as plain defaults.
        const std::optional<std::string> unreadable =
            loaded.unreadable ? std::optional(loaded.error) : std::nullopt;
        QTimer::singleShot(
            0, this, [this, unreadable, document_rows] { Report_Load(unreadable, document_rows); });
    }
}

void TFOPC_UA_Server_Access::Report_Load(const std::optional<std::string> &unreadable,
                                         int document_rows) {
    if (unreadable) {
        Show_Error(this, QText(kTextUnreadable) + "\n" + QUtf8(*unreadable));
        return;
    }
    Show_Information(this, QText_Format(kTextSurplusLoaded,
                                        {document_rows, kOpcUaVariableRows, kOpcUaVariableRows}));
}

// After a message about a cell, the cursor is on that cell and the keyboard in the grid.
void TFOPC_UA_Server_Access::Show_Cell(int row, int column) {
    m_asg->Set_Current_Cell(row, column);
    m_asg->setFocus(Qt::OtherFocusReason);
}

bool TFOPC_UA_Server_Access::Controllo_dati(const OpcUaVariableTable &table) {
    OpcUaCheckPlace place;
    const Status status = gx::Controllo_dati(table, &place);
    if (status.ok())
        return true;
    int column = kOpcUaColPosition;
    switch (place.field) {
    case OpcUaField::Type:
        column = kOpcUaColType;
        break;
    case OpcUaField::Position:
        column = kOpcUaColPosition;
        break;
    case OpcUaField::Length:
        column = kOpcUaColLength;
        break;
    case OpcUaField::Name:
        column = kOpcUaColName;
        break;
    }
    m_asg->Set_Current_Cell(place.row, column);
    Show_Error(this, QUtf8(status.error()));
    Show_Cell(place.row, column);
    return false;
}

void TFOPC_UA_Server_Access::reject() {
    Ensure_Controls();
    if (Get_OPC_UA_Table(m_grid) != m_loaded && !Ask_Yes_No(this, QText(kTextDiscard))) {
        m_asg->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::reject();
}

void TFOPC_UA_Server_Access::Btn_OKClick() {
    const OpcUaVariableTable table = Get_OPC_UA_Table(m_grid);
    if (!Controllo_dati(table))
        return;
    // The document holds the rows up to the first empty one: anything typed below that row
    // would be dropped without a word, so the user decides.
    const RowGap gap = Find_Unsaved_Rows(table);
    if (gap.Data_After_Gap() &&
        !Ask_Yes_No(this, QText_Format(kTextUnsavedRows, {gap.first_empty_row}))) {
        Show_Cell(gap.first_lost_data_row, kOpcUaColType);
        return;
    }
    // Rows sharing bytes may be meant (one area read as two types): the user decides.
    if (const std::optional<OpcUaOverlap> overlap = Find_Overlap(table)) {
        m_asg->Set_Current_Cell(overlap->second_row, kOpcUaColPosition);
        if (!Ask_Yes_No(this, QText_Format(kTextOverlap, {overlap->first_row, overlap->second_row,
                                                          overlap->from, overlap->to}))) {
            Show_Cell(overlap->second_row, kOpcUaColPosition);
            return;
        }
    }
    // Rows beyond the table were loaded but never shown: keeping or dropping them is the
    // user's choice, never a side effect of the save.
    bool keep_surplus = false;
    if (!m_surplus.empty()) {
        keep_surplus = Ask_Yes_No(
            this, QText_Format(kTextKeepSurplus,
                               {static_cast<long long>(m_surplus.size()), kOpcUaVariableRows}));
    }
    static const std::vector<OpcUaDocumentRow> kNone;
    const Status saved = Save_OPC_UA_Variables(
        table, m_state.files.path(ProjectFile::OPC_UA_Server), keep_surplus ? m_surplus : kNone);
    if (!saved.ok()) {
        Show_Error(this, QText(kTextNotWritten));
        return;
    }
    accept();
}

// Exports the table as shown (after the same check as OK), so that the user sees in an OPC UA
// client what the device will serve once the table is saved and the device updated.
void TFOPC_UA_Server_Access::Btn_ExportNodeSetClick() {
    const OpcUaVariableTable table = Get_OPC_UA_Table(m_grid);
    if (!Controllo_dati(table))
        return;
    QFileDialog dialog(this, QText(kTextExportNodeSetCaption));
    dialog.setObjectName("SaveNodeSet");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the question below asks instead
    dialog.setDirectory(QUtf8(Path_Text(m_state.Conf_Dir)));
    dialog.setNameFilter("NodeSet2 XML (*.xml)");
    dialog.setDefaultSuffix("xml");
    dialog.selectFile(QUtf8(std::string(kModelProfile.model_code) + ".NodeSet2.xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::filesystem::path target = Path_From_Utf8(Utf8(dialog.selectedFiles().constFirst()));
    std::error_code ec;
    if (std::filesystem::exists(target, ec) && !Ask_Yes_No(this, QText(kTextOverwriteFile)))
        return;
    if (const Status written = Write_NodeSet_File(table, target); !written)
        Show_Error(this, QUtf8(written.error()));
}

int TFOPC_UA_Server_Access::Selected_Row() const {
    const int row = m_asg->Current_Grid_Row();
    return row >= 1 ? row : 1;
}

void TFOPC_UA_Server_Access::Btn_DelRowClick() {
    const int row = Selected_Row();
    if (!Ask_Yes_No(this, QText_Format(kTextDeleteQuestion, {row})))
        return;
    m_model->Delete_Row(row, true);
}

void TFOPC_UA_Server_Access::Btn_InsRowClick() {
    m_model->Insert_Row(Selected_Row(), true);
}

void TFOPC_UA_Server_Access::Btn_CopyRowClick() {
    m_model->Copy_Row(Selected_Row());
    m_do_copy = true;
}

void TFOPC_UA_Server_Access::Btn_PasteRowClick() {
    const int row = Selected_Row();
    MessageBoxRowQuestions questions(this);
    if (Paste_OPC_UA_Row(m_grid, row, m_do_copy, questions))
        m_model->Rows_Changed(row, row);
}

void TFOPC_UA_Server_Access::ASGCellEdited(int row, int column) {
    if (column != kOpcUaColType)
        return;
    VarSetLength(m_grid, row, m_grid.Text(row, kOpcUaColType));
    m_model->Rows_Changed(row, row);
}

void TFOPC_UA_Server_Access::Export_Csv() {
    const QString file = QFileDialog::getSaveFileName(this, QText(1322), QString(), QText(1324));
    if (file.isEmpty())
        return;
    const OpcUaVariableTable table = Get_OPC_UA_Table(m_grid);
    const Status written =
        Write_File_Atomic(Path_From_Utf8(Utf8(file)), Export_Variables_Csv(table));
    if (!written) {
        Show_Error(this, QText(1329) + QUtf8(written.error()));
        return;
    }
    int rows = 0;
    while (rows < kOpcUaVariableRows && !table.rows[static_cast<std::size_t>(rows)].Is_Empty())
        ++rows;
    Show_Information(this, QText_Format(1330, {rows}));
}

void TFOPC_UA_Server_Access::Import_Csv() {
    const QString file = QFileDialog::getOpenFileName(this, QText(1323), QString(), QText(1324));
    if (!file.isEmpty())
        Import_Csv_File(Path_From_Utf8(Utf8(file)));
}

bool TFOPC_UA_Server_Access::Import_Csv_File(const std::filesystem::path &file) {
    const Result<std::string> text = Read_File_Bytes(file);
    if (!text) {
        Show_Error(this, QText(1328) + QUtf8(text.error()));
        return false;
    }
    const Result<VariableCsvImport> import = Read_Variables_Csv(*text);
    if (!import) {
        Show_Error(this, QText(1328) + QUtf8(import.error()));
        return false;
    }
    QString bad_lines;
    for (const VariableCsvBadLine &bad : import->bad)
        bad_lines += QUtf8(bad.message) + "\n";
    if (!Confirm_Csv_Import(this, static_cast<int>(import->good.size()),
                            static_cast<int>(import->bad.size()), bad_lines))
        return false;
    OpcUaVariableTable table = Get_OPC_UA_Table(m_grid);
    Apply_Variables_Csv(table, import->good);
    m_model->Begin_Change();
    Put_OPC_UA_Table(m_grid, table);
    m_model->End_Change();
    m_model->All_Changed();
    return true;
}

} // namespace gx
