#include "tables/ui/rule_table_window.h"

#include "common/file_io.h"
#include "tables/block_paste.h"
#include "tables/table_csv.h"
#include "text/language_tables.h"
#include "text/text_table.h"
#include "widgets/csv_import_question.h"
#include "widgets/document_watch.h"
#include "widgets/enter_presses_button.h"
#include "widgets/find_line.h"
#include "widgets/fitted_text.h"
#include "widgets/grid_model.h"
#include "widgets/grid_questions.h"
#include "widgets/grid_view.h"
#include "widgets/message_box.h"
#include "widgets/overwrite_question.h"
#include "widgets/qt_text.h"
#include "widgets/table_window_height.h"
#include "widgets/title_area.h"
#include "widgets/window_title.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace gx {

namespace {

// Text-table number as a caption; -1 gives the empty text.
QString Caption(int text) {
    return text >= 0 ? QText(text) : QString();
}

// Texts of the boxes the device reads otherwise than the table shows them.
constexpr int kTextSaveAnyway = 1336;
constexpr int kTextExportWithNames = 3214; // the CSV menu's export with the attribute line
constexpr int kTextFileWritten = 2436;     // "File written: "
constexpr std::size_t kWarningsShown = 10; // lines of the question; "..." stands for the rest
// Insert Row on a table whose last row holds data.
constexpr int kTextInsertDropsLastRow = 1618;

// One line per such box, the first kWarningsShown of them.
QString Warning_Lines(const std::vector<CheckFailure> &warnings) {
    QString lines;
    for (std::size_t i = 0; i < warnings.size() && i < kWarningsShown; ++i)
        lines += QUtf8(warnings[i].message) + '\n';
    if (warnings.size() > kWarningsShown)
        lines += "...\n";
    return lines;
}

// The question asked before saving a table with such boxes: the lines, then whether to save
// anyway.
QString Warnings_Question(const std::vector<CheckFailure> &warnings) {
    return Warning_Lines(warnings) + '\n' + QText(kTextSaveAnyway);
}

} // namespace

RuleTableWindow::RuleTableWindow(AppState &state, std::unique_ptr<RuleTables> tables,
                                 const QString &name, QWidget *parent)
    : DeferredDialog(parent), m_state(state), m_tables(std::move(tables)),
      m_watch(new DocumentWatch(this, [this] { FormShow(); })) {
    setObjectName(name);
    const RuleDocumentSchema &schema = m_tables->schema();
    setModal(true);
    // The size of the schema is the initial one: the window may be enlarged and maximised.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(schema.window.width, schema.window.height);
    // The models only read the core's grids: cheap, and at hand before the window is built.
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        auto *model = new ColumnGridModel(&m_tables->grid(t), this);
        model->Set_Cell_Hint(
            [this, t](int row, int column) { return m_tables->Cell_Hint(t, row, column); });
        model->Set_Cell_Editable(
            [this, t](int row, int column) { return m_tables->Cell_Editable(t, row, column); });
        // Cells that fail their column's rule are marked as the user types (the core judges).
        model->Set_Cell_Problem(
            [this, t](int row, int column) { return m_tables->Cell_Problem(t, row, column); });
        connect(model, &GridModel::Cell_Edited, this, [this, t, model](int row, int column) {
            if (m_tables->On_Cell_Edited(t, row, column))
                Refresh_Table(t);
            else
                model->Rows_Changed(row, row); // the row's other marks may follow the cell
        });
        m_models.push_back(model);
    }
    // Set_Lang is called by the named window once its object name is set; the controls are
    // built at the first show (Build_Controls).
}

void RuleTableWindow::Build_Controls() {
    const RuleDocumentSchema &schema = m_tables->schema();
    auto *layout = new QVBoxLayout(this);
    m_l_sw_desc = Add_Title_Area(this, layout).sw_desc;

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
        // The find line above each table: Ctrl+F in the table comes here.
        auto *find = new FindLine(holder);
        find->setObjectName(QUtf8("E_Find_" + std::to_string(t + 1)));
        auto *view = new GridView(holder);
        view->setObjectName(QUtf8(table.grid_object));
        view->Set_Grid_Model(m_models[static_cast<std::size_t>(t)]);
        view->Set_Find_Bar(find);
        view->Set_Block_Paster([this, t](int row, int column, const auto &block) {
            return Paste_Cells(t, row, column, block);
        });
        connect(find, &QLineEdit::textChanged, view,
                [view](const QString &text) { view->Set_Filter(text); });
        // Escape clears the filter and goes back to the current cell, which stays in view.
        connect(find, &FindLine::Escape_Pressed, view, [view] {
            view->setFocus(Qt::ShortcutFocusReason);
            if (view->currentIndex().isValid())
                view->scrollTo(view->currentIndex());
        });
        connect(find, &QLineEdit::returnPressed, view,
                [view, find] { view->Find_Next(find->text()); });
        const CsvActions actions{new QAction(view), new QAction(view), new QAction(view)};
        connect(actions.export_csv, &QAction::triggered, this,
                [this, t] { Export_Csv(t, CsvHeader::Captions); });
        connect(actions.export_with_names, &QAction::triggered, this,
                [this, t] { Export_Csv(t, CsvHeader::Captions_And_Attributes); });
        connect(actions.import_csv, &QAction::triggered, this, [this, t] { Import_Csv(t); });
        view->Add_Menu_Action(actions.export_csv);
        view->Add_Menu_Action(actions.export_with_names);
        view->Add_Menu_Action(actions.import_csv);
        m_csv_actions.push_back(actions);
        m_find_bars.push_back(find);
        if (m_page_control != nullptr) {
            holder->layout()->addWidget(find);
            holder->layout()->addWidget(view);
        } else {
            layout->addWidget(find);
            layout->addWidget(view, 1);
        }
        connect(view, &GridView::Chooser_Requested, this,
                [this, t](int row, int column) { Open_Chooser(t, row, column); });
        m_views.push_back(view);
    }

    auto *buttons = new QHBoxLayout;
    m_buttons = Make_Row_Command_Buttons(this);
    const RowCommandSet &commands = schema.window.commands;
    for (auto [button, offered] :
         {std::pair{m_buttons.ins_row, commands.insert}, std::pair{m_buttons.del_row, commands.del},
          std::pair{m_buttons.copy_row, commands.copy},
          std::pair{m_buttons.paste_row, commands.paste}}) {
        buttons->addWidget(button);
        button->setVisible(offered);
    }
    for (const ExtraButton &extra : schema.window.extra_buttons) {
        auto *button = new QPushButton(this);
        button->setObjectName(QUtf8(extra.object));
        button->setAutoDefault(false);
        Enter_Presses_Button(button);
        buttons->addWidget(button);
        m_extra_buttons[extra.object] = button;
        const std::string object = extra.object;
        connect(button, &QPushButton::clicked, this, [this, object] {
            if (const auto it = m_button_actions.find(object); it != m_button_actions.end())
                it->second(*this);
        });
    }
    buttons->addStretch(1);
    buttons->addWidget(m_buttons.ok);
    buttons->addWidget(m_buttons.cancel);
    layout->addLayout(buttons);
    // Tab order in reading order: the tables, then the buttons from left to right (the extra
    // buttons, made last, stand before OK and Cancel).
    QWidget *previous = m_views.back();
    for (int k = 0; k < buttons->count(); ++k) {
        QWidget *button = buttons->itemAt(k)->widget();
        if (button == nullptr)
            continue;
        QWidget::setTabOrder(previous, button);
        previous = button;
    }

    connect(m_buttons.ok, &QPushButton::clicked, this, &RuleTableWindow::Btn_OKClick);
    connect(m_buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttons.ins_row, &QPushButton::clicked, this, &RuleTableWindow::Btn_InsRowClick);
    connect(m_buttons.del_row, &QPushButton::clicked, this, &RuleTableWindow::Btn_DelRowClick);
    connect(m_buttons.copy_row, &QPushButton::clicked, this, &RuleTableWindow::Btn_CopyRowClick);
    connect(m_buttons.paste_row, &QPushButton::clicked, this, &RuleTableWindow::Btn_PasteRowClick);
    Set_Control_Texts();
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
    Set_Model_Window_Title(this, Caption(m_tables->schema().window.caption));
    m_tables->Apply_Texts();
    for (ColumnGridModel *model : m_models)
        model->Titles_Changed();
    if (Controls_Built())
        Set_Control_Texts();
}

void RuleTableWindow::Set_Control_Texts() {
    for (std::size_t t = 0; t < m_views.size(); ++t) {
        m_views[t]->Set_Lang();
        m_find_bars[t]->Set_Texts(QText(1331), QText(1321));
        m_csv_actions[t].export_csv->setText(QText(1322));
        m_csv_actions[t].export_with_names->setText(QText(kTextExportWithNames));
        m_csv_actions[t].import_csv->setText(QText(1323));
    }
    const RuleWindowTexts &texts = m_tables->schema().window;
    m_l_sw_desc->setText(Caption(texts.description));
    // A screen reader names each table as the user sees it: by its tab, or by the window's
    // description above a table of its own.
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        const std::size_t k = static_cast<std::size_t>(t);
        m_views[k]->setAccessibleName(m_page_control != nullptr
                                          ? Caption(m_tables->table_schema(t).tab_text)
                                          : m_l_sw_desc->text());
    }
    if (m_page_control == nullptr)
        m_l_sw_desc->setBuddy(m_views.front());
    m_buttons.Set_Texts(texts);
    for (const ExtraButton &extra : texts.extra_buttons) {
        QPushButton *button = m_extra_buttons.at(extra.object);
        button->setText(Caption(extra.caption));
        button->setToolTip(Caption(extra.hint));
    }
    if (m_page_control != nullptr) {
        for (int t = 0; t < m_tables->Table_Count(); ++t)
            Set_Fitted_Tab_Text(m_page_control, t, Caption(m_tables->table_schema(t).tab_text));
    }
}

int RuleTableWindow::Visible_Table() const {
    return m_page_control != nullptr ? m_page_control->currentIndex() : 0;
}

std::filesystem::path RuleTableWindow::Document_Path() const {
    return m_state.files.path(m_tables->schema().file);
}

void RuleTableWindow::Set_Button_Action(const std::string &object, ButtonAction action) {
    m_button_actions[object] = std::move(action);
}

GridView *RuleTableWindow::View(int table) {
    Ensure_Controls();
    return m_views.at(static_cast<std::size_t>(table));
}

QPushButton *RuleTableWindow::Extra_Button(const std::string &object) {
    Ensure_Controls();
    const auto it = m_extra_buttons.find(object);
    return it == m_extra_buttons.end() ? nullptr : it->second;
}

void RuleTableWindow::Set_Cell_Chooser(const std::string &name, CellChooser chooser) {
    m_choosers[name] = std::move(chooser);
}

void RuleTableWindow::Refresh_Table(int table) {
    ColumnGridModel *model = m_models.at(static_cast<std::size_t>(table));
    model->All_Changed();
    model->Row_Numbers_Changed();
}

void RuleTableWindow::Open_Chooser(int table, int row, int column) {
    const RuleTableSchema &schema = m_tables->table_schema(table);
    if (column < 1 || column >= schema.Column_Count())
        return;
    const auto it = m_choosers.find(schema.columns[static_cast<std::size_t>(column)].chooser);
    if (it == m_choosers.end())
        return;
    const std::optional<std::string> chosen = it->second(this, m_tables->Cell(table, row, column));
    if (!chosen)
        return;
    Model(table)->Begin_Change();
    m_tables->Set_Cell(table, row, column, *chosen);
    m_tables->On_Cell_Edited(table, row, column);
    Model(table)->End_Change();
    Refresh_Table(table);
}

void RuleTableWindow::Set_Tables_Factory(std::function<std::unique_ptr<RuleTables>()> factory) {
    m_tables_factory = std::move(factory);
}

void RuleTableWindow::Export_Csv(int table, CsvHeader header) {
    // The dialog starts in the configuration's folder with "<configuration>-<table>.csv".
    const std::filesystem::path suggested =
        m_state.Conf_Dir /
        Path_From_Utf8(Table_Csv_File_Name(*m_tables, table, m_state.settings.Conf_Name));
    QFileDialog dialog(this, QText(1322), QUtf8(Path_Text(suggested)), QText(1324));
    dialog.setObjectName("SaveCSV");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the question below asks instead
    dialog.selectFile(QUtf8(Path_Text(suggested)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::filesystem::path target = Path_From_Utf8(Utf8(dialog.selectedFiles().constFirst()));
    if (!Confirm_Overwrite(this, target))
        return;
    const Status written = Write_File_Atomic(target, Export_Table_Csv(*m_tables, table, header));
    if (!written) {
        Show_Error(this, QText(1329) + QUtf8(written.error()));
        return;
    }
    // The confirmation names the file, as every export's does.
    Show_Information(this, QText(kTextFileWritten) + QUtf8(Path_Text(target)) + "\n" +
                               QText_Format(1330, {m_tables->Rule_Count(table)}));
}

void RuleTableWindow::Import_Csv(int table) {
    const QString file = QFileDialog::getOpenFileName(this, QText(1323), QString(), QText(1324));
    if (!file.isEmpty())
        Import_Csv_File(table, Path_From_Utf8(Utf8(file)));
}

bool RuleTableWindow::Import_Csv_File(int table, const std::filesystem::path &file) {
    const Result<std::string> text = Read_File_Bytes(file);
    if (!text) {
        Show_Error(this, QText(1328) + QUtf8(text.error()));
        return false;
    }
    // A core of the same editor, shown on the same configuration, checks each line alone.
    std::unique_ptr<RuleTables> scratch = m_tables_factory ? m_tables_factory() : nullptr;
    if (scratch)
        (void)scratch->Load(ProjectContext(m_state.Conf_Dir));
    // A file exported with the captions of any language the program has is read.
    const LanguageTables languages(
        {m_state.Language_Dir, m_state.installed.Shipped_Language_Dir()});
    Result<CsvImport> import = Read_Table_Csv(*text, *m_tables, table, scratch.get(), &languages);
    if (!import) {
        Show_Error(this, QText(1328) + QUtf8(import.error()));
        return false;
    }
    if (!Confirm_Csv_Import(this, static_cast<int>(import->good.size()), import->refused,
                            QUtf8(Bad_Lines_Text(*import))))
        return false;
    Model(table)->Begin_Change();
    Apply_Table_Csv(*m_tables, table, std::move(import->good));
    Model(table)->End_Change();
    Refresh_Table(table);
    return true;
}

void RuleTableWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The first show sets the height; later shows keep the size the user left.
    if (!m_sized) {
        m_sized = true;
        Fit_Height_To_Rows();
    }
    FormShow();
}

void RuleTableWindow::FormShow() {
    Ensure_Controls();
    for (int t = 0; t < m_tables->Table_Count(); ++t)
        m_tables->grid(t).Unmark();
    m_watch->Loading(m_state.Conf_Dir, Document_Path());
    const Status loaded = m_tables->Load(ProjectContext(m_state.Conf_Dir));
    for (QLineEdit *find : m_find_bars)
        find->clear();
    const GridOptions options{m_state.settings.Enable_Jump_Field_Tables,
                              m_state.settings.Double_Click_Auto_Size};
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        ColumnGridModel *model = m_models[static_cast<std::size_t>(t)];
        if (model->rowCount() != m_tables->Row_Count(t))
            model->Shape_Changed(); // a table sized by the configuration
        else
            Refresh_Table(t);
        GridView *view = m_views[static_cast<std::size_t>(t)];
        view->Apply_Columns();
        view->Set_Options(options);
        view->Set_Current_Cell(1, 1);
    }
    if (m_page_control != nullptr)
        m_page_control->setCurrentIndex(0);
    if (m_next_show_table >= 0 && m_next_show_table < m_tables->Table_Count())
        Show_Table_Row(m_next_show_table, m_next_show_row);
    m_next_show_table = -1;
    m_views.front()->setFocus();
    const RuleWindowTexts &texts = m_tables->schema().window;
    QStringList messages;
    QStringList notes; // information, after the errors
    if (m_tables->Document_Unreadable())
        messages << QText(texts.unreadable_shown) + "\n" + QUtf8(loaded.error());
    else if (!loaded)
        messages << QUtf8(loaded.error());
    for (const std::string &note : m_tables->Show_Notes())
        messages << QUtf8(note);
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        if (m_tables->Surplus_Rows(t) > 0)
            (texts.surplus_note_information ? notes : messages)
                << QUtf8(m_tables->Surplus_Rows_Note(t));
    }
    // Boxes of the document as stored that the device reads otherwise than the table shows
    // them: told once at show (OK asks again only where a save would not settle them).
    if (const std::vector<CheckFailure> stored = m_tables->Warnings(); !stored.empty())
        notes << Warning_Lines(stored).trimmed();
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        m_tables->grid(t).Mark_Unchanged(); // Cancel asks only when a cell differs from this
        m_models[static_cast<std::size_t>(t)]->Clear_History(); // undo reaches back to this show
    }
    if (!messages.isEmpty() || !notes.isEmpty()) {
        // After the window is up, so that a message stands in front of the table it explains.
        QTimer::singleShot(0, this, [this, messages, notes] {
            for (const QString &message : messages)
                Show_Error(this, message);
            for (const QString &note : notes)
                Show_Information(this, note);
        });
    }
}

bool RuleTableWindow::Keep_Or_Drop_Surplus_Rows() {
    int surplus = 0;
    int rows = 0;
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        surplus += m_tables->Surplus_Rows(t);
        rows = std::max(rows, m_tables->Row_Count(t));
    }
    if (surplus == 0)
        return true;
    if (!Ask_Yes_No(this, QText_Format(m_tables->schema().window.keep_surplus, {surplus, rows})))
        m_tables->Drop_Surplus_Rows();
    return true;
}

void RuleTableWindow::reject() {
    bool changed = false;
    for (int t = 0; t < m_tables->Table_Count() && !changed; ++t)
        changed = m_tables->grid(t).Data_Changed();
    if (changed && !Ask_Yes_No(this, QText(1461)))
        return;
    QDialog::reject();
}

void RuleTableWindow::Fit_Height_To_Rows() {
    // Everything is laid out once the show begins: the window around the rows is what is not
    // the table's viewport.
    const GridView *view = m_views.front();
    int chrome = height() - view->viewport()->height();
    // A wide table gets its horizontal scroll bar only once shown, where it would cover the
    // last row: it is counted now.
    const QScrollBar *across = view->horizontalScrollBar();
    if (across->isHidden() && view->horizontalHeader()->length() > view->viewport()->width())
        chrome += across->sizeHint().height();
    const QScreen *shown_on = screen();
    if (shown_on == nullptr)
        return;
    // The title bar is not known before the window is on the screen: the usual one is allowed
    // for.
    constexpr int kFrameAllowance = 40;
    const QRect free = shown_on->availableGeometry();
    resize(width(), Table_Window_Height(chrome, view->verticalHeader()->defaultSectionSize(),
                                        kRowsShown, free.height() - kFrameAllowance, height()));
    // Placed for its former height, the window may now reach below the screen's free area.
    const int lowest_top = free.bottom() + 1 - height() - kFrameAllowance;
    if (y() > lowest_top)
        move(x(), std::max(free.top(), lowest_top));
}

void RuleTableWindow::Show_Row_At_Next_Show(int table, int row) {
    m_next_show_table = table;
    m_next_show_row = row;
}

void RuleTableWindow::Show_Table_Row(int table, int row, int column) {
    if (m_page_control != nullptr)
        m_page_control->setCurrentIndex(table);
    if (row < 1)
        return;
    // A row that the find filter hides is shown by clearing the filter.
    if (View(table)->isRowHidden(row - 1))
        m_find_bars.at(static_cast<std::size_t>(table))->clear();
    View(table)->Set_Current_Cell(row, column >= 1 ? column : 1);
}

bool RuleTableWindow::Check_Tables() {
    const std::optional<CheckFailure> failure = m_tables->Controllo_dati();
    if (!failure)
        return true;
    if (failure->table >= 0)
        Show_Table_Row(failure->table, failure->row, failure->column);
    Show_Error(this, QUtf8(failure->message));
    Focus_Table(failure->table);
    return false;
}

void RuleTableWindow::Focus_Table(int table) {
    if (table >= 0 && table < m_tables->Table_Count())
        View(table)->setFocus(Qt::OtherFocusReason);
}

void RuleTableWindow::Btn_OKClick() {
    if (!Check_Tables())
        return;
    // Boxes that would not reach the device as shown: saved only when the user accepts them.
    if (const std::vector<CheckFailure> warnings =
            m_tables->Warnings(RuleTables::WarningsOf::Saved);
        !warnings.empty()) {
        const CheckFailure &first = warnings.front();
        Show_Table_Row(first.table, first.row, first.column);
        if (!Ask_Yes_No(this, Warnings_Question(warnings))) {
            Focus_Table(first.table);
            return;
        }
    }
    const RuleWindowTexts &texts = m_tables->schema().window;
    // The document keeps the rows up to the first empty key: ask before dropping the rest.
    for (int t = 0; t < m_tables->Table_Count(); ++t) {
        const int row = m_tables->Unsaved_Data_Row(t);
        if (row == 0)
            continue;
        Show_Table_Row(t, row);
        if (!Ask_Yes_No(this, QText_Format(1306, {row}))) {
            Focus_Table(t);
            return;
        }
    }
    // What the editor lets the user accept (rows that share bytes): asked on its cell.
    if (const std::optional<CheckFailure> question = m_tables->Save_Question()) {
        if (question->table >= 0)
            Show_Table_Row(question->table, question->row, question->column);
        if (!Ask_Yes_No(this, QUtf8(question->message))) {
            Focus_Table(question->table);
            return;
        }
    }
    // The document on disk could not be read: it is replaced only when the user says so.
    if (m_tables->Document_Unreadable() && !Ask_Yes_No(this, QText(texts.replace_unreadable)))
        return;
    Keep_Or_Drop_Surplus_Rows();
    // Under the configuration's lock, and asked first when another hand changed the document
    // since the window read it.
    const auto failure_text = [&texts](const QString &reason) {
        return texts.not_written >= 0 ? QText(texts.not_written) + "\n" + reason : reason;
    };
    if (!m_watch->Save([this] { return m_tables->Save(Document_Path()); }, failure_text))
        return;
    accept();
}

void RuleTableWindow::Btn_InsRowClick() {
    const int t = Visible_Table();
    const int row = View(t)->Current_Grid_Row();
    if (row < 1 || !m_tables->Row_Command_Allowed(RuleTables::RowCommand::Insert, t, row))
        return;
    // The last row leaves the table: asked first when it holds data (No keeps the table).
    if (m_tables->Insert_Drops_Data(t, row) &&
        !Ask_Yes_No(this, QText_Format(kTextInsertDropsLastRow, {m_tables->Row_Count(t)})))
        return;
    Model(t)->Begin_Change();
    m_tables->Insert_Row(t, row);
    Model(t)->End_Change();
    Refresh_Table(t);
}

void RuleTableWindow::Btn_DelRowClick() {
    const int t = Visible_Table();
    const int row = View(t)->Current_Grid_Row();
    if (row < 1 || !m_tables->Row_Command_Allowed(RuleTables::RowCommand::Delete, t, row))
        return;
    // The row number fills the text's %d, or follows a text without one.
    const std::string text = Text(m_tables->schema().window.delete_question);
    const QString question =
        QUtf8(text.find("%d") != std::string::npos ? Format_Numbers(text, {row})
                                                   : text + std::to_string(row));
    if (!Ask_Yes_No(this, question))
        return;
    Model(t)->Begin_Change();
    m_tables->Delete_Row(t, row);
    Model(t)->End_Change();
    Refresh_Table(t);
}

int RuleTableWindow::Paste_Cells(int table, int row, int column,
                                 const std::vector<std::vector<std::string>> &block) {
    Model(table)->Begin_Change();
    const PasteReport report = Paste_Block(*m_tables, table, row, column, block);
    Model(table)->End_Change();
    Refresh_Table(table);
    if (!report.Complete())
        Show_Error(this, QUtf8(Paste_Report_Text(*m_tables, table, report)));
    return report.cells_written;
}

void RuleTableWindow::Btn_CopyRowClick() {
    const int t = Visible_Table();
    const int row = View(t)->Current_Grid_Row();
    if (row < 1)
        return;
    m_tables->Copy_Row(t, row);
}

void RuleTableWindow::Btn_PasteRowClick() {
    const int t = Visible_Table();
    const int row = View(t)->Current_Grid_Row();
    if (row < 1)
        return;
    MessageBoxRowQuestions questions(this);
    Model(t)->Begin_Change();
    const bool pasted = m_tables->Paste_Row(t, row, questions);
    Model(t)->End_Change();
    if (pasted)
        Refresh_Table(t);
}

} // namespace gx
