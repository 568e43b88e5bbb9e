#pragma once

#include "project/app_state.h"
#include "common/ui/language_aware.h"
#include "common/ui/row_command_buttons.h"
#include "tables/rule_tables.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;

namespace gx {

class ColumnGridModel;
class GridView;

// The one window of every rule-table editor: any schema, one table or two on tabs. It loads
// the document at every show, runs the editor's check on OK and writes the document only when
// the check passes (and, when rows after the first empty key hold data, only when the user
// agrees to drop them); Cancel writes nothing. Insert, Delete, Copy and Paste Row act on the
// current row of the visible table.
class RuleTableWindow : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    // `tables` is the editor's core; `file` names its document in the configuration folder.
    RuleTableWindow(AppState &state, std::unique_ptr<RuleTables> tables, ProjectFile file,
                    QWidget *parent);
    ~RuleTableWindow() override;

    void Set_Lang() override;

    RuleTables &Tables() { return *m_tables; }
    GridView *View(int table) const { return m_views.at(static_cast<std::size_t>(table)); }
    ColumnGridModel *Model(int table) const { return m_models.at(static_cast<std::size_t>(table)); }
    // The table of the visible tab.
    int Visible_Table() const;

    // Cancel, Escape and the title bar's button ask before edits are discarded.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // FormShow: reset and load the document; a failed load is reported once the window shows.
    virtual void FormShow();

private:
    void Btn_OKClick();
    void Btn_InsRowClick();
    void Btn_DelRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void Show_Table_Row(int table, int row);
    std::filesystem::path Document_Path() const;

    AppState &m_state;
    std::unique_ptr<RuleTables> m_tables;
    ProjectFile m_file;

    QLabel *m_l_sw_desc = nullptr;
    QTabWidget *m_page_control = nullptr; // PageControl1; null for a one-table editor
    std::vector<QWidget *> m_tabs;
    std::vector<GridView *> m_views;
    std::vector<QStringList> m_loaded; // each table as loaded, to tell whether it changed
    std::vector<ColumnGridModel *> m_models;
    RowCommandButtons m_buttons;
};

} // namespace gx
