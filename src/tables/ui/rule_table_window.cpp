#include "tables/ui/rule_table_window.h"

#include "project/model_profile.h"
#include "common/ui/grid_model.h"
#include "common/ui/grid_questions.h"
#include "common/ui/grid_snapshot.h"
#include "common/ui/grid_view.h"
#include "common/ui/message_box.h"
#include "common/ui/qt_text.h"
#include "common/ui/title_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gx {

namespace {

// Text-table number as a caption; -1 gives the empty text.
QString Caption(int text) {
    return text >= 0 ? QText(text) : QString();
}

} // namespace

RuleTableWindow::RuleTableWindow(AppState &state, std::unique_ptr<RuleTables> tables,
                                 ProjectFile file, QWidget *parent)
    : QDialog(parent), m_state(state), m_tables(std::move(tables)), m_file(file) {
    const RuleDocumentSchema &schema = m_tables->schema();
    setModal(true);
    // The size of the schema is the initial one: the window may be enlarged and maximised.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(schema.window.width, schema.window.height);

    auto *layout = new QVBoxLayout(this);
    const TitleArea title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    m_l_sw_desc = title.sw_desc;
    layout->addWidget(title.sw_code);
    layout->addWidget(title.sw_desc);

    const int count = m_tables->Table_Count();
    if (count > 1) {
        m_page_control = new QTabWidget(this);
        m_page_control->setObjectName("PageControl1");
        layout->addWidget(m_page_control, 1);
    }
    for (int t = 0; t < count; ++t) {
        const RuleTableSchema &table = m_tables->table_schema(t);
        QWidget *holder = this;
        if (m_page_control != nullptr) {
            holder = new QWidget(m_page_control);
            holder->setObjectName(QUtf8(table.tab_object));
            auto *tab_layout = new QVBoxLayout(holder);
            tab_layout->setContentsMargins(0, 0, 0, 0);
            m_page_control->addTab(holder, QString());
            m_tabs.push_back(holder);
        }
        auto *view = new GridView(holder);
        view->setObjectName(QUtf8(table.grid_object));
        auto *model = new ColumnGridModel(&m_tables->grid(t), this);
        view->Set_Grid_Model(model);
        if (m_page_control != nullptr)
            holder->layout()->addWidget(view);
        else
            layout->addWidget(view, 1);
        connect(model, &GridModel::Cell_Edited, this,
                [this, t](int row, int column) { m_tables->On_Cell_Edited(t, row, column); });
        m_views.push_back(view);
        m_models.push_back(model);
    }

    auto *buttons = new QHBoxLayout;
    m_buttons = Make_Row_Command_Buttons(this);
    QWidget::setTabOrder(m_buttons.ins_row, m_buttons.del_row); // Insert comes first here
    for (QPushButton *button :
         {m_buttons.ins_row, m_buttons.del_row, m_buttons.copy_row, m_buttons.paste_row}) {
        buttons->addWidget(button);
        button->setVisible(schema.window.row_commands);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_buttons.ok);
    buttons->addWidget(m_buttons.cancel);
    layout->addLayout(buttons);

    connect(m_buttons.ok, &QPushButton::clicked, this, &RuleTableWindow::Btn_OKClick);
    connect(m_buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttons.ins_row, &QPushButton::clicked, this, &RuleTableWindow::Btn_InsRowClick);
    connect(m_buttons.del_row, &QPushButton::clicked, this, &RuleTableWindow::Btn_DelRowClick);
    connect(m_buttons.copy_row, &QPushButton::clicked, this, &RuleTableWindow::Btn_CopyRowClick);
    connect(m_buttons.paste_row, &QPushButton::clicked, this, &RuleTableWindow::Btn_PasteRowClick);
    // Set_Lang is called by the named window once its object name is set.
}

RuleTableWindow::~RuleTableWindow() {
    // The views and models read the grids, which are members and go before the children the
    // widget base deletes: remove them first (a visible view still asks its model while hiding).
    for (GridView *view : m_views)
        delete view;
    for (ColumnGridModel *model : m_models)
        delete model;
}

void RuleTableWindow::Set_Lang() {
    const RuleWindowTexts &texts = m_tables->schema().window;
    setWindowTitle(Caption(texts.caption));
    m_l_sw_desc->setText(Caption(texts.description));
    m_buttons.Set_Texts(texts);
    if (m_page_control != nullptr) {
        for (int t = 0; t < m_tables->Table_Count(); ++t)
            m_page_control->setTabText(t, Caption(m_tables->table_schema(t).tab_text));
    }
    m_tables->Apply_Texts();
    for (ColumnGridModel *model : m_models)
        model->Titles_Changed();
}

int RuleTableWindow::Visible_Table() const {
    return m_page_control != nullptr ? m_page_control->currentIndex() : 0;
}

std::filesystem::path RuleTableWindow::Document_Path() const {
    return m_state.files.path(m_file);
}

void RuleTableWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void RuleTableWindow::FormShow() {
    const Status loaded = m_tables->Load(Document_Path());
    const GridOptions options{m_state.settings.Enable_Jump_Field_Tables,
                              m_state.settings.Double_Click_Auto_Size};
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        m_models[static_cast<std::size_t>(t)]->All_Changed();
        GridView *view = m_views[static_cast<std::size_t>(t)];
        view->Apply_Columns();
        view->Set_Options(options);
        view->Set_Current_Cell(1, 1);
    }
    if (m_page_control != nullptr)
        m_page_control->setCurrentIndex(0);
    m_views.front()->setFocus();
    m_loaded.clear();
    for (const ColumnGridModel *model : m_models)
        m_loaded.push_back(Grid_Snapshot(*model));
    if (!loaded) {
        const QString message = QUtf8(loaded.error());
        QTimer::singleShot(0, this, [this, message] { Show_Error(this, message); });
    }
}

void RuleTableWindow::reject() {
    bool changed = false;
    for (std::size_t t = 0; t < m_models.size() && t < m_loaded.size(); ++t)
        changed = changed || Grid_Snapshot(*m_models[t]) != m_loaded[t];
    if (changed && !Ask_Yes_No(this, QText(1461)))
        return;
    QDialog::reject();
}

void RuleTableWindow::Show_Table_Row(int table, int row) {
    if (m_page_control != nullptr)
        m_page_control->setCurrentIndex(table);
    if (row >= 1)
        View(table)->Set_Current_Cell(row, 1);
}

void RuleTableWindow::Btn_OKClick() {
    if (const std::optional<CheckFailure> failure = m_tables->Controllo_dati()) {
        if (failure->table >= 0)
            Show_Table_Row(failure->table, failure->row);
        Show_Error(this, QUtf8(failure->message));
        return;
    }
    // The document keeps the rows up to the first empty key: ask before dropping the rest.
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        const int row = m_tables->Unsaved_Data_Row(t);
        if (row == 0)
            continue;
        Show_Table_Row(t, row);
        if (!Ask_Yes_No(this, QText_Format(1306, {row})))
            return;
    }
    if (const Status saved = m_tables->Save(Document_Path()); !saved) {
        Show_Error(this, QUtf8(saved.error()));
        return;
    }
    accept();
}

void RuleTableWindow::Btn_InsRowClick() {
    const int t = Visible_Table();
    const int row = View(t)->Current_Grid_Row();
    if (row < 1)
        return;
    Model(t)->Insert_Row(row, m_tables->New_Row_Enabled(t));
}

void RuleTableWindow::Btn_DelRowClick() {
    const int t = Visible_Table();
    const int row = View(t)->Current_Grid_Row();
    if (row < 1)
        return;
    const QString question =
        Caption(m_tables->schema().window.delete_question) + QString::number(row);
    if (!Ask_Yes_No(this, question))
        return;
    Model(t)->Delete_Row(row);
}

void RuleTableWindow::Btn_CopyRowClick() {
    const int t = Visible_Table();
    const int row = View(t)->Current_Grid_Row();
    if (row < 1)
        return;
    Model(t)->Copy_Row(row);
    m_tables->Set_Copied(t);
}

void RuleTableWindow::Btn_PasteRowClick() {
    const int t = Visible_Table();
    const int row = View(t)->Current_Grid_Row();
    if (row < 1)
        return;
    MessageBoxRowQuestions questions(this);
    Model(t)->Paste_Row(row, m_tables->Copied(t), questions);
}

} // namespace gx
