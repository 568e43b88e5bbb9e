#pragma once

#include "common/check_failure.h"
#include "params/panel_design.h"
#include "params/panel_layout.h"
#include "params/panels.h"
#include "params/parameter_set.h"
#include "project/app_state.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWheelEvent;

namespace gx {

class DocumentWatch;

class CategoryPanel;

// The "Set Communication" step: the communication parameters of the open configuration in
// collapsible panels, one per protocol side, chosen and numbered by the model code. Every show
// loads `ParGen.xml`; OK checks the values, writes the document and closes; Cancel drops the
// edits. The panels' controls are built from their designs (params/panel_design.h).
class TFParGen : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 460;
    static constexpr int kClientHeight = 700;

    // `model_code` selects the panels; the program passes the build's model.
    TFParGen(AppState &state, QWidget *parent, std::string_view model_code = Build_Model_Code());

    void Set_Lang() override;

    // Lays the shown panels out again: visibility rules, DHCP enabling, height rule, stacking.
    void Move_GroupBoxs();
    // Checks the values in the controls: the first failure, shown with the cursor in its field,
    // or nothing when every value passes.
    std::optional<CheckFailure> Controllo_Dati();

    // The parameter set held by the controls, and loading one into them.
    ParameterSet Parameters() const;
    void Set_Parameters(const ParameterSet &set);

    CategoryPanel *Panel(PanelId id) const;
    const std::vector<PanelId> &Shown_Panels() const {
        Ensure_Controls();
        return m_shown;
    }
    QScrollArea *Panel_Group() const {
        Ensure_Controls();
        return m_cpg;
    }

    // Cancel, Escape and the title bar's button: after edits the user is asked whether to
    // discard them.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widgets made for one row of a panel design.
    struct RowWidgets {
        const PanelRow *row = nullptr; // design data, static lifetime
        QLabel *label = nullptr;
        QCheckBox *check = nullptr;
        QLineEdit *edit = nullptr;
        QPlainTextEdit *memo = nullptr;
        QComboBox *list = nullptr;
        std::array<QLineEdit *, 4> octets{};
        std::vector<QCheckBox *> group; // the boxes of a Check_Group row
        // A list value the document held that names none of the list's items: kept as it was
        // (and refused by the check) until the user picks an item.
        QString unlisted;
    };
    struct PanelWidgets {
        PanelId id;
        CategoryPanel *panel = nullptr;
        std::vector<RowWidgets> rows;
    };

    // The title, panels and buttons (FormCreate).
    void Build_Controls() override { FormCreate(); }
    void FormCreate();
    void FormShow();
    // The panel and its header; its rows and controls only `with_controls`.
    void Build_Panel(PanelWidgets &panel, bool with_controls);
    RowWidgets Build_Row(const PanelRow &row, QWidget *body, std::vector<QLineEdit *> &chain);
    void Place_Row(RowWidgets &row, int top, bool visible);
    static void Enable_Row(const RowWidgets &row, const RowEnabling &enabling);
    void Name_Row_Fields(RowWidgets &row);
    void Fill_List(const RowWidgets &row);
    void Order_TAB_Panels();
    void RePosition_Object(PanelWidgets &panel);
    void Restack_Panels();
    void Btn_OKClick();
    void On_Click(bool relayout);
    bool KeyPress(QLineEdit *edit, QKeyEvent *event);
    bool FormMouseWheel(QWheelEvent *event);
    void Place_Client_Area();
    bool Dhcp_Cable_Ticked() const;
    PanelWidgets *Find_Panel(PanelId id);
    const PanelWidgets *Find_Panel(PanelId id) const;
    // Opens the panel holding the field of document key `key`, scrolls the field into view
    // and gives it the keyboard.
    void Show_Field(std::string_view key);
    // Marks every field whose value fails its own rule (the core's Field_Problems), with the
    // reason before its hint; clears the mark of the others. Runs on every edit and at load.
    void Mark_Fields();

    AppState &m_state;
    std::string m_model_code;
    std::vector<PanelWidgets> m_panels;            // every panel of the family
    std::vector<PanelPlacement> m_placements;      // the model's panels as arranged at creation
    std::vector<PanelId> m_shown;                  // the model's panels, in order
    std::map<QLineEdit *, QLineEdit *> m_dot_next; // octet field -> "." successor (or null)
    ParameterSet m_loaded; // the values as shown by FormShow, to tell whether anything changed
    DocumentWatch *m_watch; // a child: the loaded document's stamp and the save under the lock
    bool m_filling = false; // Set_Parameters is filling the controls: marked once at its end

    QLabel *m_l_sw_desc = nullptr;
    QScrollArea *m_cpg = nullptr;
    QWidget *m_cpg_content = nullptr;
    QCheckBox *m_cb_dhcp_cable = nullptr; // inside the Ethernet Connection panel
    QPushButton *m_btn_ok = nullptr;
    QPushButton *m_btn_cancel = nullptr;
};

} // namespace gx
