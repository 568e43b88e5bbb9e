#include "devicenet/ui/define_offset_window.h"

#include "widgets/accessible_name.h"
#include "widgets/document_watch.h"
#include "widgets/fitted_text.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gx {

namespace {

// Offsets of slaves that are no longer in the network: told at show, asked at OK.
constexpr int kTextLostSlavesShown = 4130;
constexpr int kTextKeepLostSlaves = 4131;
// The document could not be read: replace it only when the user says so.
constexpr int kTextReplaceUnread = 4134;

} // namespace

TFDefOffset::TFDefOffset(AppState &state, QWidget *parent)
    : ChooserDialog("TFDefOffset", QSize(482, 610), parent), m_state(state),
      m_watch(new DocumentWatch(this, [this] { FormShow(); })) {
    m_slave_model = new ColumnGridModel(&m_offsets.Slave_Grid(), this);
    for (int t = 0; t < 2; ++t)
        m_byte_models[t] = new ColumnGridModel(&m_offsets.Byte_Grid(t), this);
    Set_Lang();
    // The tables are built at the first show or the first call that needs them: the window is
    // created at start and most runs never open it.
}

ChooserTexts TFDefOffset::Chooser_Texts() const {
    return {.title = 3100,
            .description = 3101,
            .ok = 3102,
            .cancel = 3103,
            .ok_hint = 3104,
            .cancel_hint = 3105};
}

GridView *TFDefOffset::Slave_View() {
    Ensure_Controls();
    return m_slave_view;
}

GridView *TFDefOffset::Byte_View(int table) {
    Ensure_Controls();
    return m_byte_views[table];
}

void TFDefOffset::Build_Content(QVBoxLayout *layout) {
    m_l_select_slave = new QLabel(this);
    layout->addWidget(m_l_select_slave);
    m_slave_view = Make_Grid("ACG_DN_Slaves", m_slave_model, this);
    m_slave_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_slave_view, 1);
    connect(m_slave_view, &GridView::Current_Row_Changed, this, [this](int row) {
        if (row >= 1)
            ACG_DN_SlavesClick(row);
    });

    m_l_position = new QLabel(this);
    m_l_none = new QLabel(this);
    layout->addWidget(m_l_position);
    layout->addWidget(m_l_none);
    m_page_control = new QTabWidget(this);
    m_page_control->setObjectName("PageControl1");
    const char *pages[2] = {"TS_ByteIN", "TS_ByteOUT"};
    const char *grids[2] = {"ACG_ByteIN", "ACG_ByteOUT"};
    for (int t = 0; t < 2; ++t) {
        auto *page = new QWidget(m_page_control);
        page->setObjectName(pages[t]);
        auto *page_layout = new QVBoxLayout(page);
        page_layout->setContentsMargins(0, 0, 0, 0);
        m_byte_views[t] = Make_Grid(grids[t], m_byte_models[t], page);
        page_layout->addWidget(m_byte_views[t]);
        m_page_control->addTab(page, QString());
    }
    layout->addWidget(m_page_control, 2);
}

TFDefOffset::~TFDefOffset() {
    // The views and models read the core's grids, a member that goes before the children.
    delete m_slave_view;
    delete m_slave_model;
    for (int t = 0; t < 2; ++t) {
        delete m_byte_views[t];
        delete m_byte_models[t];
    }
}

void TFDefOffset::Set_Model_Texts() {
    m_offsets.Apply_Texts();
    m_slave_model->Titles_Changed();
    for (ColumnGridModel *model : m_byte_models)
        model->Titles_Changed();
}

void TFDefOffset::Set_Content_Texts() {
    Set_Fitted_Tab_Text(m_page_control, DeviceNetOffsets::kByteIn, QText(3106));
    Set_Fitted_Tab_Text(m_page_control, DeviceNetOffsets::kByteOut, QText(3107));
    m_l_select_slave->setText(QText(3108));
    m_l_position->setText(QText(3109));
    m_l_none->setText(QText(3110));
    Name_By_Label(m_l_select_slave, m_slave_view, QText(3108));
    m_byte_views[DeviceNetOffsets::kByteIn]->setAccessibleName(QText(3106));
    m_byte_views[DeviceNetOffsets::kByteOut]->setAccessibleName(QText(3107));
}

void TFDefOffset::FormShow() {
    Ensure_Controls();
    m_watch->Loading(m_state.Conf_Dir, m_state.files.path(ProjectFile::DNETM_DefOff));
    const Status loaded = m_offsets.Load(ProjectContext(m_state.Conf_Dir));
    m_page_control->setCurrentIndex(DeviceNetOffsets::kByteIn);
    {
        // The model reset must not select a slave a second time.
        const QSignalBlocker blocker(m_slave_view);
        m_slave_model->Shape_Changed();
        m_slave_view->Apply_Columns();
        if (!m_offsets.List_Slaves_DN().empty())
            m_slave_view->Set_Current_Cell(1, 1);
        const int slaves = static_cast<int>(m_offsets.List_Slaves_DN().size());
        if (m_next_slave > 1 && m_next_slave <= slaves) {
            m_slave_view->Set_Current_Cell(m_next_slave, 1);
            m_offsets.Select_Slave(m_next_slave - 1);
        }
        if (m_next_slave > 0)
            m_page_control->setCurrentIndex(m_next_table);
        m_next_slave = 0;
    }
    Show_Byte_Tables();
    QStringList messages;
    if (!loaded)
        messages << QUtf8(loaded.error());
    if (const int lost = m_offsets.Lost_Nodes(); lost > 0)
        messages << QText_Format(kTextLostSlavesShown, {lost});
    if (!messages.isEmpty()) {
        QTimer::singleShot(0, this, [this, messages] {
            for (const QString &message : messages)
                Show_Error(this, message);
        });
    }
}

void TFDefOffset::ACG_DN_SlavesClick(int row) {
    if (row - 1 == m_offsets.Selected())
        return;
    m_offsets.Select_Slave(row - 1);
    Show_Byte_Tables();
}

void TFDefOffset::Show_Byte_Tables() {
    const GridOptions options{m_state.settings.Enable_Jump_Field_Tables,
                              m_state.settings.Double_Click_Auto_Size};
    for (int t = 0; t < 2; ++t) {
        m_byte_models[t]->Shape_Changed();
        m_byte_views[t]->Apply_Columns();
        m_byte_views[t]->Set_Options(options);
    }
}

void TFDefOffset::Btn_OKClick() {
    m_offsets.Save_Data_ByteIN_ByteOUT();
    if (const std::optional<CheckFailure> failure = m_offsets.Check_Data()) {
        Show_Error(this, QUtf8(failure->message));
        return;
    }
    if (m_offsets.Document_Unreadable() && !Ask_Yes_No(this, QText(kTextReplaceUnread)))
        return;
    if (const int lost = m_offsets.Lost_Nodes(); lost > 0) {
        if (!Ask_Yes_No(this, QText_Format(kTextKeepLostSlaves, {lost})))
            m_offsets.Drop_Lost_Nodes();
    }
    // Under the configuration's lock, and asked first when another hand changed the document
    // since the window read it.
    if (!m_watch->Save(
            [this] { return m_offsets.Save(m_state.files.path(ProjectFile::DNETM_DefOff)); },
            [](const QString &reason) { return reason; }))
        return;
    accept();
}

} // namespace gx
