#pragma once

#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gx {

// The engineering-unit chooser (TFBACnet_Eng_Unit): the unit of a server object, picked by
// group and name or typed as a number.
class TFBACnet_Eng_Unit : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit TFBACnet_Eng_Unit(QWidget *parent);

    void Set_Lang() override;
    // Shows the chooser for a cell holding `current`: the text to put into the cell on OK,
    // nothing on Cancel.
    std::optional<std::string> Choose(const std::string &current);

    // The controls; built when not done yet.
    QLineEdit *E_Selected_EU() const {
        Ensure_Controls();
        return m_e_selected_eu;
    }
    QComboBox *CB_Select_Type() const {
        Ensure_Controls();
        return m_cb_select_type;
    }
    QComboBox *CB_Select_Unit() const {
        Ensure_Controls();
        return m_cb_select_unit;
    }
    QLabel *Label5() const {
        Ensure_Controls();
        return m_label5;
    }

private:
    // The title, the unit fields and lists, and the buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void CB_Select_TypeSelect();
    void Btn_Select_Eng_UnitClick();
    void Show_Description();

    QLabel *m_l_sw_desc = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label5 = nullptr;
    QLineEdit *m_e_selected_eu = nullptr;
    QComboBox *m_cb_select_type = nullptr;
    QComboBox *m_cb_select_unit = nullptr;
    QPushButton *m_btn_select = nullptr;
    QPushButton *m_btn_ok = nullptr;
    QPushButton *m_btn_cancel = nullptr;
};

} // namespace gx
