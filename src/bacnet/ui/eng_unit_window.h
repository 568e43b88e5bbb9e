#pragma once

#include "widgets/chooser_dialog.h"

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gx {

// The engineering-unit chooser (TFBACnet_Eng_Unit): the unit of a server object, picked by
// group and name or typed as a number.
class TFBACnet_Eng_Unit : public ChooserDialog {
    Q_OBJECT
public:
    explicit TFBACnet_Eng_Unit(QWidget *parent);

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
    ChooserTexts Chooser_Texts() const override;
    // The unit fields and lists.
    void Build_Content(QVBoxLayout *layout) override;
    void Set_Content_Texts() override;
    void CB_Select_TypeSelect();
    void Btn_Select_Eng_UnitClick();
    void Show_Description();

    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label5 = nullptr;
    QLineEdit *m_e_selected_eu = nullptr;
    QComboBox *m_cb_select_type = nullptr;
    QComboBox *m_cb_select_unit = nullptr;
    QPushButton *m_btn_select = nullptr;
};

} // namespace gx
