#pragma once

#include "project/app_state.h"
#include "tables/rule_tables.h"
#include "tables/table_csv.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"
#include "widgets/row_target.h"
#include "widgets/row_command_buttons.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace gx {

class ColumnGridModel;
class DocumentWatch;
class FindLine;
class GridView;

// The one window of every rule-table editor: any schema, one table or more on tabs. It loads
// the document at every show (with the configuration's other documents at hand), runs the
// editor's check on OK and writes the document only when the check passes (and, when rows
// after the first empty key hold data or the document holds rows beyond the tables, only as
// the user decides); Cancel writes nothing. Insert, Delete, Copy and Paste Row run the core's
// row commands on the current row of the visible table, then show the table again.
class RuleTableWindow : public DeferredDialog, public LanguageAware, public RowTarget {
    Q_OBJECT
public:
    // `tables` is the editor's core; its schema names the document and the window's texts.
    // The window's object name is `name` (the editor's class name, "TFReceiveCAN").
    RuleTableWindow(AppState &state, std::unique_ptr<RuleTables> tables, const QString &name,
                    QWidget *parent);
    ~RuleTableWindow() override;

    // What a button of the schema's extra buttons does ("Import EDE").
    using ButtonAction = std::function<void(RuleTableWindow &)>;
    void Set_Button_Action(const std::string &object, ButtonAction action);
    QPushButton *Extra_Button(const std::string &object);
    // A chooser window for the cells of the columns that name it: given the cell's text, the
    // chosen text, or nothing when the user cancels.
    using CellChooser =
        std::function<std::optional<std::string>(QWidget *parent, const std::string &current)>;
    void Set_Cell_Chooser(const std::string &name, CellChooser chooser);
    // Shows the cells of a table again after the editor changed them (an import).
    void Refresh_Table(int table);
    // Makes a core of the same editor: the CSV import checks each line with it.
    void Set_Tables_Factory(std::function<std::unique_ptr<RuleTables>()> factory);
    // Imports a CSV file into a table: every bad line is shown with its number before anything
    // changes; the user chooses the good rows or nothing. One undo step. True when imported.
    bool Import_Csv_File(int table, const std::filesystem::path &file);

    void Set_Lang() override;

    RuleTables &Tables() { return *m_tables; }
    // The view of a table; builds the window's controls when not done yet.
    GridView *View(int table);
    ColumnGridModel *Model(int table) const { return m_models.at(static_cast<std::size_t>(table)); }
    // The table of the visible tab.
    int Visible_Table() const;

    // The editor's check, as OK runs it: a failure is shown, with the cursor and the keyboard
    // on the cell it names. True when the tables pass.
    bool Check_Tables();

    // Cancel, Escape and the title bar's button ask before edits are discarded.
    void reject() override;
    // At the first show the window grows to show kRowsShown rows of its table (as far as the
    // screen allows); later shows keep the size the user left it at.
    static constexpr int kRowsShown = 20;
    // The next show puts the cursor on that row of that table (the data map's double click)
    // instead of the first cell.
    void Show_Row_At_Next_Show(int table, int row) override;

protected:
    void showEvent(QShowEvent *event) override;
    // FormShow: reset and load the document; a failed load is reported once the window shows.
    virtual void FormShow();

private:
    // The title, tables, find lines and buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void Btn_OKClick();
    void Btn_InsRowClick();
    void Btn_DelRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // A block pasted from the clipboard into a table, through the core: one undo step, then a
    // message of what the table did not take. Returns the cells written.
    int Paste_Cells(int table, int row, int column,
                    const std::vector<std::vector<std::string>> &block);
    void Fit_Height_To_Rows();
    bool m_sized = false; // the first show's height is set
    void Open_Chooser(int table, int row, int column);
    void Export_Csv(int table, CsvHeader header);
    void Import_Csv(int table);
    void Show_Table_Row(int table, int row, int column = 1);
    void Focus_Table(int table);
    bool Keep_Or_Drop_Surplus_Rows();
    int m_next_show_table = -1;
    int m_next_show_row = 0;
    std::filesystem::path Document_Path() const;

    AppState &m_state;
    std::unique_ptr<RuleTables> m_tables;
    DocumentWatch *m_watch; // a child: the loaded document's stamp and the save under the lock
    std::map<std::string, QPushButton *> m_extra_buttons; // children of this window
    std::map<std::string, ButtonAction> m_button_actions;
    std::map<std::string, CellChooser> m_choosers;
    std::function<std::unique_ptr<RuleTables>()> m_tables_factory;
    std::vector<FindLine *> m_find_bars; // children of this window
    struct CsvActions {                  // of the views
        QAction *export_csv = nullptr;
        QAction *export_with_names = nullptr;
        QAction *import_csv = nullptr;
    };
    std::vector<CsvActions> m_csv_actions;

    QLabel *m_l_sw_desc = nullptr;
    QTabWidget *m_page_control = nullptr; // PageControl1; null for a one-table editor
    std::vector<QWidget *> m_tabs;
    std::vector<GridView *> m_views;
    std::vector<ColumnGridModel *> m_models;
    RowCommandButtons m_buttons;
};

} // namespace gx
