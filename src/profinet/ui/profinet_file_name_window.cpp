/*
 * Builds the dialog that asks for the middle part of the GSDML file name and composes the whole
 * name when the user confirms it. The constructor fixes the second fixed part from the given date
 * and sets the title. The labels, field and buttons are made only by Build_Controls at first show.
 * Set_Lang always refreshes the title and refreshes the control texts only once the controls
 * exist. Btn_OK_Click rejects an invalid part with an error and keeps the dialog open; otherwise
 * it stores the composed name and accepts.
 */
#include "profinet/ui/profinet_file_name_window.h"

#include "profinet/gsdml.h"
#include "project/model_profile.h"
#include "widgets/accessible_name.h"
#include "widgets/fitted_text.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/title_area.h"
#include "widgets/window_title.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gx {

TFProfinetFileName::TFProfinetFileName(QWidget *parent, std::chrono::year_month_day today)
    : DeferredDialog(parent), m_fixed_part_2(Gsdml_Fixed_Part_2(today)) {
    setObjectName("TFProfinetFileName");
    setFixedSize(540, 205);
    // Every control pointer is still null at this point, which is why Set_Lang touches the control
    // texts only behind Controls_Built.
    Set_Lang();
    // The controls are built at the first show (Build_Controls).
}

void TFProfinetFileName::Build_Controls() {
    auto title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    title.sw_code->move(8, 4);
    // Only the description label is kept, so Set_Control_Texts can set its text again after a
    // language change; the code label shows the model code, which no language changes.
    m_l_sw_desc = title.sw_desc;
    m_l_sw_desc->setGeometry(8, 38, 524, 18);

    auto label = [this](const char *name, int left, int top, int width) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setGeometry(left, top, width, 16);
        return l;
    };
    m_l_select_name = label("L_Select_Name", 8, 66, 524);
    m_l_fix_part_1 = label("L_FixPart_1", 8, 94, 150);
    m_l_used_part = label("L_UsedPart", 164, 94, 200);
    m_l_fix_part_2 = label("L_FixPart_2", 420, 94, 112);
    // The fixed parts around the user's part: shown whole as far as the font allows.
    Set_Fitted_Text(label("L_XML_Fix1", 8, 118, 150), QUtf8(std::string(kGsdmlFixedPart1)));
    // The second fixed part is set once here rather than in Set_Control_Texts, because it is the
    // same in every language.
    Set_Fitted_Text(label("L_XML_Fix2", 420, 118, 112), QUtf8(m_fixed_part_2));
    m_e_xml_user = new QLineEdit(this);
    m_e_xml_user->setObjectName("E_XML_User");
    m_e_xml_user->setGeometry(164, 114, 250, 24);

    m_btn_ok = new QPushButton(this);
    m_btn_ok->setObjectName("Btn_OK");
    m_btn_ok->setGeometry(353, 166, 85, 28);
    m_btn_ok->setDefault(true);
    m_btn_cancel = new QPushButton(this);
    m_btn_cancel->setObjectName("Btn_Cancel");
    m_btn_cancel->setGeometry(447, 166, 85, 28);
    connect(m_btn_ok, &QPushButton::clicked, this, &TFProfinetFileName::Btn_OK_Click);
    connect(m_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This must come after every control above is assigned, since Set_Control_Texts dereferences
    // each pointer.
    Set_Control_Texts();
}

// The time is floored to whole days of the system clock, so the date is the UTC calendar day,
// which can differ from the local day near midnight.
std::chrono::year_month_day TFProfinetFileName::Today() {
    const auto now = std::chrono::system_clock::now();
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(now)};
}

void TFProfinetFileName::Set_Lang() {
    Set_Model_Window_Title(this, QText(1600));
    if (Controls_Built())
        Set_Control_Texts();
}

void TFProfinetFileName::Set_Control_Texts() {
    // Fixed places: a caption grows where there is room, else it is elided, whole as tooltip.
    Set_Fitted_Text(m_l_sw_desc, QText(1601));
    Set_Fitted_Text(m_l_select_name, QText(1602));
    Set_Fitted_Text(m_l_fix_part_1, QText(1603));
    Set_Fitted_Text(m_l_used_part, QText(1604));
    // The field gets its accessible name from the same text as the label beside it, so both change
    // together on a language switch.
    Name_By_Label(m_l_used_part, m_e_xml_user, QText(1604));
    Set_Fitted_Text(m_l_fix_part_2, QText(1605));
    Set_Fitted_Text(m_btn_ok, QText(1606));
    Set_Fitted_Text(m_btn_cancel, QText(1607));
}

void TFProfinetFileName::Btn_OK_Click() {
    const std::string user_part = Utf8(m_e_xml_user->text());
    // The name is always written in the folder the user picks: no separators in it.
    if (!Is_Valid_Gsdml_User_Part(user_part)) {
        Show_Error(this, QText(1276));
        return;
    }
    // The name is stored only after validation, so a rejected attempt or a cancel leaves the
    // previous Name_File_XML unchanged.
    m_name_file_xml = Gsdml_File_Name(user_part, m_fixed_part_2);
    accept();
}

} // namespace gx
