#include "bacnet/ui/import_ede_window.h"

#include "project/model_profile.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/title_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace gx {

TFImportEDEFile::TFImportEDEFile(QWidget *parent) : DeferredDialog(parent) {
    setObjectName("TFImportEDEFile");
    setModal(true);
    resize(863, 337);
    m_model = new ColumnGridModel(&m_list.grid(), this);
    connect(m_model, &GridModel::Cell_Edited, this, &TFImportEDEFile::Cell_Edited);
    Set_Lang();
    // The controls are built at the first show or when asked for (Build_Controls).
}

void TFImportEDEFile::Build_Controls() {
    auto *layout = new QVBoxLayout(this);
    const TitleArea title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    m_l_sw_desc = title.sw_desc;
    layout->addWidget(title.sw_code);
    layout->addWidget(title.sw_desc);

    m_view = new GridView(this);
    m_view->setObjectName("ACG");
    m_view->Set_Grid_Model(m_model);
    layout->addWidget(m_view, 1);

    auto make_button = [this](const char *name) {
        auto *button = new QPushButton(this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        return button;
    };
    m_label_id_ip = new QLabel(this);
    m_label_id_ip->setObjectName("Label1");
    m_e_id_ip = new QLineEdit(this);
    m_e_id_ip->setObjectName("E_ID_IP");
    m_btn_select_all = make_button("Btn_Select_All");
    m_btn_unselect_all = make_button("Btn_Unselect_All");
    m_btn_ok = make_button("Btn_OK");
    m_btn_cancel = make_button("Btn_Cancel");
    auto *row = new QHBoxLayout;
    row->addWidget(m_label_id_ip);
    row->addWidget(m_e_id_ip);
    row->addWidget(m_btn_select_all);
    row->addWidget(m_btn_unselect_all);
    row->addStretch(1);
    row->addWidget(m_btn_ok);
    row->addWidget(m_btn_cancel);
    layout->addLayout(row);

    connect(m_btn_select_all, &QPushButton::clicked, this, [this] { Select_All(true); });
    connect(m_btn_unselect_all, &QPushButton::clicked, this, [this] { Select_All(false); });
    connect(m_btn_ok, &QPushButton::clicked, this, &TFImportEDEFile::Btn_OKClick);
    connect(m_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Control_Texts();
}

TFImportEDEFile::~TFImportEDEFile() {
    // The view and model read the list's grid, a member that goes before the children.
    delete m_view;
    delete m_model;
}

void TFImportEDEFile::Set_Lang() {
    setWindowTitle(QText(2200));
    m_list.Apply_Texts();
    m_model->Titles_Changed();
    if (Controls_Built())
        Set_Control_Texts();
}

void TFImportEDEFile::Set_Control_Texts() {
    m_l_sw_desc->setText(QText(2201));
    m_btn_ok->setText(QText(2202));
    m_btn_cancel->setText(QText(2203));
    m_label_id_ip->setText(QText(2215));
    m_btn_select_all->setText(QText(2220));
    m_btn_unselect_all->setText(QText(2221));
}

void TFImportEDEFile::Set_EDE_File(const std::filesystem::path &file, int bacnet_type) {
    m_file = file;
    m_bacnet_type = bacnet_type;
}

std::string TFImportEDEFile::ID_IP() const {
    Ensure_Controls();
    return Utf8(m_e_id_ip->text());
}

void TFImportEDEFile::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFImportEDEFile::FormShow() {
    const Status loaded = m_list.Load_EDE_File(m_file);
    m_model->All_Changed();
    m_view->Set_Current_Cell(1, 1);
    m_e_id_ip->setFocus();
    QStringList messages;
    if (!loaded)
        messages << QUtf8(loaded.error());
    for (const std::string &note : m_list.Notes())
        messages << QUtf8(note);
    if (!messages.isEmpty()) {
        const QString text = messages.join('\n');
        QTimer::singleShot(0, this, [this, text] { Show_Error(this, text); });
    }
}

void TFImportEDEFile::Cell_Edited(int row, int column) {
    const std::optional<CheckFailure> refused = m_list.ACGCheckBoxClick(row, column);
    m_model->Rows_Changed(row, row);
    if (refused)
        Show_Error(this, QUtf8(refused->message));
}

void TFImportEDEFile::Select_All(bool import) {
    m_list.Set_All_Imported(import);
    m_model->All_Changed();
}

void TFImportEDEFile::Btn_OKClick() {
    if (const std::optional<CheckFailure> wrong =
            EdeImportList::Check_ID_IP(m_bacnet_type, ID_IP())) {
        Show_Error(this, QUtf8(wrong->message));
        m_e_id_ip->setFocus();
        return;
    }
    accept();
}

} // namespace gx
