/*
 * Engineering-unit chooser dialog. The group list fills the unit list from Unit_Groups. The select
 * button copies the chosen unit's number into the edit field, and the label next to the field
 * describes whatever number the field holds. Choose builds the controls if needed, puts the
 * current cell text into the field, and returns the field's text on OK. Because setText emits no
 * textEdited, the description is refreshed by hand after each programmatic change.
 */
#include "bacnet/ui/eng_unit_window.h"

#include "bacnet/engineering_units.h"
#include "widgets/accessible_name.h"
#include "widgets/enter_presses_button.h"
#include "widgets/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gx {

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(QWidget *parent)
    : ChooserDialog("TFBACnet_Eng_Unit", QSize(548, 306), parent) {
    Set_Lang();
}

ChooserTexts TFBACnet_Eng_Unit::Chooser_Texts() const {
    // These are text numbers for the dialog's title, description, OK and Cancel.
    return {.title = 1800, .description = 1801, .ok = 1802, .cancel = 1803};
}

void TFBACnet_Eng_Unit::Build_Content(QVBoxLayout *layout) {
    auto make_label = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        return label;
    };
    // Label5 gets no text in Set_Content_Texts. It holds only the description that
    // Show_Description writes.
    m_label1 = make_label("Label1");
    m_label2 = make_label("Label2");
    m_label3 = make_label("Label3");
    m_label4 = make_label("Label4");
    m_label5 = make_label("Label5");
    m_e_selected_eu = new QLineEdit(this);
    m_e_selected_eu->setObjectName("E_Selected_EU");
    m_cb_select_type = new QComboBox(this);
    m_cb_select_type->setObjectName("CB_Select_Type");
    m_cb_select_unit = new QComboBox(this);
    m_cb_select_unit->setObjectName("CB_Select_Unit");
    m_btn_select = new QPushButton(this);
    m_btn_select->setObjectName("Btn_Select_Eng_Unit");
    m_btn_select->setAutoDefault(false);
    Enter_Presses_Button(m_btn_select);

    // Row 1 pairs the typed field with its description. Rows 3 and 4 hold the group and unit
    // lists, and the button sits under the unit list.
    auto *grid = new QGridLayout;
    grid->addWidget(m_label1, 0, 0, 1, 2);
    grid->addWidget(m_e_selected_eu, 1, 0);
    grid->addWidget(m_label5, 1, 1);
    grid->addWidget(m_label2, 2, 0, 1, 2);
    grid->addWidget(m_label3, 3, 0);
    grid->addWidget(m_cb_select_type, 3, 1);
    grid->addWidget(m_label4, 4, 0);
    grid->addWidget(m_cb_select_unit, 4, 1);
    grid->addWidget(m_btn_select, 5, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    // The groups are added in Unit_Groups order, so a combo index equals a group index, which
    // CB_Select_TypeSelect relies on.
    for (const UnitGroup &group : Unit_Groups())
        m_cb_select_type->addItem(QUtf8(group.name));
    // activated is emitted only for a user's choice, not for setCurrentIndex. That is why the
    // first group's units are loaded by the explicit call below.
    connect(m_cb_select_type, &QComboBox::activated, this,
            &TFBACnet_Eng_Unit::CB_Select_TypeSelect);
    connect(m_btn_select, &QPushButton::clicked, this,
            &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);
    // textEdited fires only on typing. The places that call setText refresh the description
    // themselves.
    connect(m_e_selected_eu, &QLineEdit::textEdited, this, &TFBACnet_Eng_Unit::Show_Description);
    m_cb_select_type->setCurrentIndex(0);
    CB_Select_TypeSelect();
}

void TFBACnet_Eng_Unit::Set_Content_Texts() {
    m_label1->setText(QText(1804));
    m_label2->setText(QText(1805));
    m_label3->setText(QText(1806));
    m_label4->setText(QText(1807));
    Name_By_Label(m_label1, m_e_selected_eu, QText(1804));
    Name_By_Label(m_label3, m_cb_select_type, QText(1806));
    Name_By_Label(m_label4, m_cb_select_unit, QText(1807));
    m_btn_select->setText(QText(1808));
}

void TFBACnet_Eng_Unit::Show_Description() {
    // A field text that is not a unit number shows "unknown".
    m_label5->setText("-> " + QUtf8(Desc_Unit_Text(Utf8(m_e_selected_eu->text()))));
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect() {
    m_cb_select_unit->clear();
    // The index is -1 when the group list is empty, and the unit list then stays empty.
    const int group = m_cb_select_type->currentIndex();
    if (group < 0 || group >= static_cast<int>(Unit_Groups().size()))
        return;
    for (const EngineeringUnit &unit : Unit_Groups()[static_cast<std::size_t>(group)].units)
        m_cb_select_unit->addItem(QUtf8(unit.text), unit.number);
    m_cb_select_unit->setCurrentIndex(0);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick() {
    // If no unit is chosen (an empty list), the field is left as it is.
    if (m_cb_select_unit->currentIndex() < 0)
        return;
    // The field gets the number in decimal, not the unit's text.
    m_e_selected_eu->setText(QString::number(m_cb_select_unit->currentData().toInt()));
    Show_Description();
}

std::optional<std::string> TFBACnet_Eng_Unit::Choose(const std::string &current) {
    // The controls may not exist yet before the first showing.
    Ensure_Controls();
    m_e_selected_eu->setText(QUtf8(current));
    Show_Description();
    // The unit list is rebuilt for the group still selected from an earlier showing, and its
    // choice resets to that group's first unit.
    CB_Select_TypeSelect();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // The text is returned as typed. It is not checked to be a known unit.
    return Utf8(m_e_selected_eu->text());
}

} // namespace gx
