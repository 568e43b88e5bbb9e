/*
 * A chooser dialog that edits nested tables: a grid lists the nodes, and a tab page per table
 * shows that node's rows. The models are made at once, but the views, labels and tabs are built
 * only when first needed. FormShow loads the document, restores any pending node and tab, and
 * refreshes the grids. Clicking a row selects that node. OK stores the selected node, runs the
 * check, asks about unreadable or lost content, and saves while the document is watched.
 */
#include "tables/ui/nested_tables_window.h"

#include "tables/rule_messages.h"
#include "widgets/accessible_name.h"
#include "widgets/document_watch.h"
#include "widgets/fitted_text.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gx {

namespace {

// Text-table number as a caption; -1 gives the empty text.
QString Caption_Text(int text) {
    return QUtf8(Text_Or_Empty(text));
}

} // namespace

NestedTablesWindow::NestedTablesWindow(AppState &state, std::unique_ptr<NestedTables> tables,
                                       QWidget *parent)
    : ChooserDialog(tables->schema().window.object.c_str(),
                    QSize(tables->schema().window.width, tables->schema().window.height), parent),
      m_state(state), m_tables(std::move(tables)),
      m_watch(new DocumentWatch(this, [this] { FormShow(); })) {
    // One model for the node list and one per table, in table order; m_table_views[t] is later
    // built in that same order, so both vectors share the table index.
    m_node_model = new ColumnGridModel(&m_tables->Node_Grid(), this);
    for (int t = 0; t < m_tables->Table_Count(); ++t)
        m_table_models.push_back(new ColumnGridModel(&m_tables->Table_Grid(t), this));
    Set_Lang();
    // The tables are built at the first show or the first call that needs them: the window is
    // created at start and most runs never open it.
}

NestedTablesWindow::~NestedTablesWindow() {
    // The views and models read the core's grids, a member that goes before the children.
    delete m_node_view;
    delete m_node_model;
    // Views exist only once the controls are built, so m_table_views may be shorter than the model
    // list, and m_node_view may still be null (deleting null does nothing).
    for (std::size_t t = 0; t < m_table_models.size(); ++t) {
        if (t < m_table_views.size())
            delete m_table_views[t];
        delete m_table_models[t];
    }
}

ChooserTexts NestedTablesWindow::Chooser_Texts() const {
    const NestedDocumentSchema &schema = m_tables->schema();
    return {.title = schema.caption,
            .description = schema.window.description,
            .ok = schema.window.ok,
            .cancel = schema.window.cancel,
            .ok_hint = schema.window.ok_hint,
            .cancel_hint = schema.window.cancel_hint};
}

// Each accessor builds the controls first, so callers can reach the views before the window was
// ever shown.
GridView *NestedTablesWindow::Node_View() {
    Ensure_Controls();
    return m_node_view;
}

GridView *NestedTablesWindow::Table_View(int table) {
    Ensure_Controls();
    // at() throws std::out_of_range for a table number that has no view.
    return m_table_views.at(static_cast<std::size_t>(table));
}

QTabWidget *NestedTablesWindow::Page_Control() {
    Ensure_Controls();
    return m_page_control;
}

void NestedTablesWindow::Build_Content(QVBoxLayout *layout) {
    const NestedDocumentSchema &schema = m_tables->schema();
    m_list_label = new QLabel(this);
    layout->addWidget(m_list_label);
    m_node_view = Make_Grid(schema.window.list_object.c_str(), m_node_model, this);
    m_node_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_node_view, 1);
    // Grid row r stands for node r-1; rows below 1 are ignored.
    connect(m_node_view, &GridView::Current_Row_Changed, this, [this](int row) {
        if (row >= 1)
            Node_Clicked(row);
    });

    // Only the labels are made here; their texts come from Set_Content_Texts, which pairs label k
    // with table_labels[k].
    for (std::size_t k = 0; k < schema.window.table_labels.size(); ++k) {
        auto *label = new QLabel(this);
        layout->addWidget(label);
        m_table_labels.push_back(label);
    }
    m_page_control = new QTabWidget(this);
    m_page_control->setObjectName(QUtf8(schema.window.pages_object));
    // Tabs start with an empty caption; Set_Content_Texts fills in and fits each one.
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        const NestedTableSchema &table = schema.tables[static_cast<std::size_t>(t)];
        auto *page = new QWidget(m_page_control);
        page->setObjectName(QUtf8(table.tab_object));
        auto *page_layout = new QVBoxLayout(page);
        page_layout->setContentsMargins(0, 0, 0, 0);
        GridView *view =
            Make_Grid(table.grid_object.c_str(), m_table_models[static_cast<std::size_t>(t)], page);
        page_layout->addWidget(view);
        m_table_views.push_back(view);
        m_page_control->addTab(page, QString());
    }
    // The pages get a stretch of 2 against the node list's 1, so they take two thirds of any extra
    // height.
    layout->addWidget(m_page_control, 2);
}

void NestedTablesWindow::Set_Model_Texts() {
    // The core's texts are applied before the models announce new titles, so the views read the
    // new titles.
    m_tables->Apply_Texts();
    m_node_model->Titles_Changed();
    for (ColumnGridModel *model : m_table_models)
        model->Titles_Changed();
}

void NestedTablesWindow::Set_Content_Texts() {
    const NestedDocumentSchema &schema = m_tables->schema();
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        const QString caption = Caption_Text(schema.tables[static_cast<std::size_t>(t)].tab_text);
        Set_Fitted_Tab_Text(m_page_control, t, caption);
        m_table_views[static_cast<std::size_t>(t)]->setAccessibleName(caption);
    }
    m_list_label->setText(Caption_Text(schema.window.list_label));
    for (std::size_t k = 0; k < m_table_labels.size(); ++k)
        m_table_labels[k]->setText(Caption_Text(schema.window.table_labels[k]));
    Name_By_Label(m_list_label, m_node_view, Caption_Text(schema.window.list_label));
}

// The watch is told which file is being loaded before Load, so Save can later notice changes made
// by someone else since this read.
void NestedTablesWindow::FormShow() {
    Ensure_Controls();
    const NestedDocumentSchema &schema = m_tables->schema();
    m_watch->Loading(m_state.Conf_Dir, m_state.files.path(schema.file));
    const Status loaded = m_tables->Load(ProjectContext(m_state.Conf_Dir));
    m_page_control->setCurrentIndex(0);
    {
        // The model reset must not select a node a second time.
        const QSignalBlocker blocker(m_node_view);
        m_node_model->Shape_Changed();
        m_node_view->Apply_Columns();
        const int nodes = m_tables->Node_Count();
        if (nodes > 0)
            m_node_view->Set_Current_Cell(1, 1);
        // m_next_node counts from 1, like the grid rows. For example, 3 with 5 nodes makes row 3
        // current and selects node index 2. Clearing it afterwards makes the next show start at
        // node 1 again.
        if (m_next_node > 1 && m_next_node <= nodes) {
            m_node_view->Set_Current_Cell(m_next_node, 1);
            m_tables->Select_Node(m_next_node - 1);
        }
        if (m_next_node > 0 && m_next_table >= 0 && m_next_table < m_tables->Table_Count())
            m_page_control->setCurrentIndex(m_next_table);
        m_next_node = 0;
    }
    Show_Tables();
    QStringList messages;
    // Messages are queued with a zero-delay timer, so the boxes open only after FormShow returns.
    // The list is copied into the lambda.
    if (!loaded)
        messages << QUtf8(loaded.error());
    // A negative lost_shown means the schema has no text for this, so the lost count is not
    // reported.
    if (const int lost = m_tables->Lost_Nodes(); lost > 0 && schema.window.lost_shown >= 0)
        messages << QText_Format(schema.window.lost_shown, {lost});
    if (!messages.isEmpty()) {
        QTimer::singleShot(0, this, [this, messages] {
            for (const QString &message : messages)
                Show_Error(this, message);
        });
    }
}

void NestedTablesWindow::Node_Clicked(int row) {
    // Re-clicking the selected node does nothing; otherwise the table grids are reshaped for the
    // new node.
    if (row - 1 == m_tables->Selected_Node())
        return;
    m_tables->Select_Node(row - 1);
    Show_Tables();
}

void NestedTablesWindow::Show_Tables() {
    const GridOptions options{m_state.settings.Enable_Jump_Field_Tables,
                              m_state.settings.Double_Click_Auto_Size};
    for (std::size_t t = 0; t < m_table_views.size(); ++t) {
        m_table_models[t]->Shape_Changed();
        m_table_views[t]->Apply_Columns();
        m_table_views[t]->Set_Options(options);
    }
}

void NestedTablesWindow::Btn_OKClick() {
    const NestedWindowSchema &window = m_tables->schema().window;
    // The selected node's edits are stored first so the check and the save see them. A failed
    // check shows its message and leaves the window open.
    m_tables->Store_Selected_Node();
    if (const std::optional<CheckFailure> failure = m_tables->Controllo_dati()) {
        Show_Error(this, QUtf8(failure->message));
        return;
    }
    if (m_tables->Document_Unreadable() && !Ask_Yes_No(this, QText(window.replace_unreadable)))
        return;
    if (const int lost = m_tables->Lost_Nodes(); lost > 0 && window.keep_lost >= 0) {
        // Answering no to keeping the lost nodes drops them before saving.
        if (!Ask_Yes_No(this, QText_Format(window.keep_lost, {lost})))
            m_tables->Drop_Lost_Nodes();
    }
    // Under the configuration's lock, and asked first when another hand changed the document
    // since the window read it.
    const std::filesystem::path path = m_state.files.path(m_tables->schema().file);
    // The reason is passed on unchanged. A refused or failed save keeps the window open, and only
    // success calls accept().
    if (!m_watch->Save([this, path] { return m_tables->Save(path); },
                       [](const QString &reason) { return reason; }))
        return;
    accept();
}

} // namespace gx
