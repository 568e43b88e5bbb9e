/*
 * A fixed-size dialog in which the user types the name of a new configuration. The constructor
 * places each control at fixed coordinates and ends by calling Set_Lang, which sets the captions,
 * tooltips and accessible name. Each showing clears the name field and gives it the focus. OK
 * passes the typed name to Create_Configuration, and the dialog closes only when that call reports
 * no failure.
 */
#include "app/ui/new_project_window.h"

#include "app/configurations.h"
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

TFNew_Project::TFNew_Project(AppState &state, QWidget *parent) : QDialog(parent), m_state(state) {
    setObjectName("TFNew_Project");
    // The controls below are placed with absolute geometry inside this fixed size, so moving one
    // means checking it against this size.
    setFixedSize(331, 162);
    auto title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    title.sw_code->move(8, 4);
    m_l_sw_desc = title.sw_desc;
    m_l_sw_desc->setGeometry(8, 38, 315, 18);

    m_label1 = new QLabel(this);
    m_label1->setObjectName("Label1");
    m_label1->setGeometry(8, 66, 315, 16);
    m_e_new_proj = new QLineEdit(this);
    m_e_new_proj->setObjectName("E_New_Proj");
    m_e_new_proj->setGeometry(8, 86, 315, 24);
    m_btn_ok = new QPushButton(this);
    m_btn_ok->setObjectName("Btn_OK");
    m_btn_ok->setGeometry(144, 124, 85, 28);
    m_btn_ok->setDefault(true); // Enter in the name field acts as OK
    m_btn_cancel = new QPushButton(this);
    m_btn_cancel->setObjectName("Btn_Cancel");
    m_btn_cancel->setGeometry(238, 124, 85, 28);
    connect(m_btn_ok, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(m_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    // Set_Lang can run again after construction, for example when the language changes, so every
    // text set here is replaced, not appended.
    Set_Model_Window_Title(this, QText(100));
    // Fixed places: a caption grows where there is room, else it is elided, whole as tooltip.
    Set_Fitted_Text(m_l_sw_desc, QText(101));
    Set_Fitted_Text(m_label1, QText(102));
    Set_Fitted_Text(m_btn_ok, QText(103), QText(109));
    Set_Fitted_Text(m_btn_cancel, QText(104), QText(110));
    m_e_new_proj->setToolTip(QText(108));
    Name_By_Label(m_label1, m_e_new_proj, QText(102));
}

void TFNew_Project::showEvent(QShowEvent *event) {
    // Cleared on every showing, so a name typed in an earlier run of the dialog does not reappear.
    m_e_new_proj->clear();
    m_e_new_proj->setFocus();
    QDialog::showEvent(event);
}

void TFNew_Project::Btn_OKClick() {
    // A returned failure carries a message; the dialog stays open so that the user can correct the
    // name.
    if (const auto failure = Create_Configuration(m_state, Utf8(m_e_new_proj->text()))) {
        Show_Error(this, QUtf8(failure->message));
        return;
    }
    accept();
}

} // namespace gx
