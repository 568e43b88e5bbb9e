/*
 * Lists the configuration folders under the projects directory and lets the user pick one, marking
 * each with the model it records. The constructor only sets the title; the controls are built on
 * the first showing through Ensure_Controls. Each showing reloads m_sl from disk and refills the
 * list in the same order, so a list row is also an index into m_sl, and the row-change handler
 * copies the chosen name into m_name_conf. accept asks for confirmation before a configuration
 * made for another model is opened.
 */
#include "app/ui/open_conf_window.h"

#include "app/configuration_model.h"
#include "app/configurations.h"
#include "common/file_io.h"
#include "project/model_profile.h"
#include "widgets/accessible_name.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/title_area.h"
#include "widgets/window_title.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gx {

namespace {

// Text-table ids: the list entry that shows a name with its model, and the question about another
// model's configuration.
constexpr int kTextNameAndModel = 2466;
constexpr int kTextOtherModel = 2467;

} // namespace

bool Confirm_Other_Model_Configuration(QWidget *parent, const std::string &name,
                                       const std::string &model) {
    // The question's placeholders are filled in this order: the configuration name, the model it
    // was made for, and the running model's code.
    return Ask_Yes_No(parent, QText(kTextOtherModel).arg(
                                  QUtf8(name), QUtf8(model),
                                  QUtf8(std::string(kModelProfile.model_code))));
}

TFOpenConf::TFOpenConf(AppState &state, QWidget *parent) : DeferredDialog(parent), m_state(state) {
    setObjectName("TFOpenConf");
    resize(377, 351);
    // Only the window title can be set now; Set_Lang sets the control texts only once
    // Controls_Built reports that the controls exist.
    Set_Lang();
    // The controls are built at the first show (Build_Controls).
}

void TFOpenConf::Build_Controls() {
    auto title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    m_l_sw_desc = title.sw_desc;
    m_label1 = new QLabel(this);
    m_label1->setObjectName("Label1");
    m_list = new QListWidget(this);
    m_list->setObjectName("ListBox1");
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_btn_ok = new QPushButton(this);
    m_btn_ok->setObjectName("Btn_OK");
    m_btn_ok->setDefault(true);
    m_btn_cancel = new QPushButton(this);
    m_btn_cancel->setObjectName("Btn_Cancel");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btn_ok);
    buttons->addWidget(m_btn_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title.sw_code);
    layout->addWidget(title.sw_desc);
    layout->addWidget(m_label1);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows outside m_sl, such as the -1 the list reports when it has no current row, leave
        // m_name_conf unchanged.
        if (row >= 0 && row < static_cast<int>(m_sl.size()))
            m_name_conf = m_sl[static_cast<std::size_t>(row)];
    });
    // A double-click goes through the accept override just as OK does, so the other-model check
    // applies to both.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFOpenConf::accept);
    connect(m_btn_ok, &QPushButton::clicked, this, &TFOpenConf::accept);
    connect(m_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Control_Texts();
}

void TFOpenConf::Set_Lang() {
    Set_Model_Window_Title(this, QText(200));
    // Before the first showing the controls do not exist yet; Build_Controls sets their texts when
    // it creates them.
    if (Controls_Built())
        Set_Control_Texts();
}

void TFOpenConf::Set_Control_Texts() {
    m_l_sw_desc->setText(QText(201));
    m_label1->setText(QText(202));
    m_list->setToolTip(QText(205));
    Name_By_Label(m_label1, m_list, QText(202));
    m_btn_ok->setText(QText(203));
    m_btn_ok->setToolTip(QText(206));
    m_btn_cancel->setText(QText(204));
    m_btn_cancel->setToolTip(QText(207));
}

void TFOpenConf::Load_Existing_Configuration() {
    // Builds the controls on the first call, since this runs from showEvent before anything else
    // uses them.
    Ensure_Controls();
    // m_sl and the list are filled from the same names in the same order, which the row-change
    // handler relies on.
    m_sl = List_Configurations(m_state.Projects_Dir);
    m_list->clear();
    // Each configuration with the model it was made for, when it records one.
    for (const std::string &name : m_sl) {
        const std::optional<std::string> model =
            Configuration_Model(m_state.Projects_Dir / Path_From_Utf8(name));
        m_list->addItem(model ? QText(kTextNameAndModel).arg(QUtf8(name), QUtf8(*model))
                              : QUtf8(name));
    }
}

void TFOpenConf::accept() {
    // Another model's documents may mean something else to this one: the user decides.
    if (!m_name_conf.empty()) {
        const std::optional<std::string> other = Other_Model_Of(
            m_state.Projects_Dir / Path_From_Utf8(m_name_conf), kModelProfile.model_code);
        // When Other_Model_Of names a model and the user answers No, the dialog stays open with
        // the same choice.
        if (other && !Confirm_Other_Model_Configuration(this, m_name_conf, *other))
            return;
    }
    QDialog::accept();
}

void TFOpenConf::showEvent(QShowEvent *event) {
    Load_Existing_Configuration();
    // Pre-select the open configuration, else the first one. With an empty list the choice
    // is cleared, so that OK cannot reopen a configuration whose folder has gone.
    const int current = Search_Open_Conf(m_sl, Current_Configuration_Folder(m_state));
    // Search_Open_Conf gives a negative index when the open configuration's folder is not among
    // the listed names.
    if (current >= 0)
        m_list->setCurrentRow(current);
    else if (!m_sl.empty())
        m_list->setCurrentRow(0);
    else
        m_name_conf.clear();
    // The list takes the focus, so the arrow keys and Enter work on it straight away.
    m_list->setFocus();
    QDialog::showEvent(event);
}

} // namespace gx
