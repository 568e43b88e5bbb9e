#pragma once

#include "project/app_state.h"
#include "tables/nested_tables.h"
#include "widgets/chooser_dialog.h"
#include "widgets/row_target.h"

#include <memory>
#include <vector>

class QLabel;
class QTabWidget;

namespace gx {

class ColumnGridModel;
class DocumentWatch;
class GridView;

// The one window of every editor of nested tables, built from its schema: the nodes of the
// other table (read-only, a click selects one), and the tables of the selected node on tabs,
// each row numbered from 0. It loads the document at every show, tells what the nodes' source
// and the document say, runs the editor's check on OK, asks before it drops the node elements
// whose node left or replaces a document it could not read, and writes the document under the
// configuration's lock; Cancel writes nothing.
class NestedTablesWindow : public ChooserDialog, public RowTarget {
    Q_OBJECT
public:
    // The window's object name and texts come from the schema of `tables`.
    NestedTablesWindow(AppState &state, std::unique_ptr<NestedTables> tables, QWidget *parent);
    ~NestedTablesWindow() override;

    NestedTables &Tables() { return *m_tables; }
    // The views; build the window's controls when not done yet.
    GridView *Node_View();
    GridView *Table_View(int table);
    QTabWidget *Page_Control();
    // The next show selects node `node` (from 1) on the page of table `table` instead of the
    // first node's first table (the data map opens the window at a node's rows).
    void Show_Row_At_Next_Show(int table, int node) override {
        m_next_table = table;
        m_next_node = node;
    }

private:
    ChooserTexts Chooser_Texts() const override;
    // The node list, and the tables on their tabs.
    void Build_Content(QVBoxLayout *layout) override;
    void Set_Model_Texts() override;
    void Set_Content_Texts() override;
    void FormShow() override;
    void Node_Clicked(int row);
    void Show_Tables();
    void Btn_OKClick() override;

    AppState &m_state;
    std::unique_ptr<NestedTables> m_tables;
    DocumentWatch *m_watch; // a child: the loaded document's stamp and the save under the lock
    QLabel *m_list_label = nullptr;
    std::vector<QLabel *> m_table_labels;
    QTabWidget *m_page_control = nullptr;
    GridView *m_node_view = nullptr;
    ColumnGridModel *m_node_model = nullptr;
    std::vector<GridView *> m_table_views;
    std::vector<ColumnGridModel *> m_table_models;
    int m_next_table = 0;
    int m_next_node = 0; // 0: the first node, as every show
};

} // namespace gx
