/*
 * EDE import dialog. A ColumnGridModel shows the EdeImportList's grid in a table view, next to an
 * ID/IP field and buttons that tick or clear every row. Set_EDE_File only stores the file and the
 * client type. FormShow loads the file again at each showing, redraws the grid, and reports the
 * load error and the list's notes once the dialog is up. Cell edits go to the list's check, and OK
 * checks the typed ID/IP against the stored type before accepting.
 */
#include "bacnet/ui/import_ede_window.h"

#include "widgets/accessible_name.h"
#include "widgets/enter_presses_button.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace gx {

TFImportEDEFile::TFImportEDEFile(QWidget *parent)
    : ChooserDialog("TFImportEDEFile", QSize(863, 337), parent) {
    // The model is made here on the list's grid, before any controls, so Set_Lang and
    // Build_Content can use it.
    m_model = new ColumnGridModel(&m_list.grid(), this);
    // Every edited cell goes through Cell_Edited, where the list may refuse the change.
    connect(m_model, &GridModel::Cell_Edited, this, &TFImportEDEFile::Cell_Edited);
    Set_Lang();
}

ChooserTexts TFImportEDEFile::Chooser_Texts() const {
    return {.title = 2200, .description = 2201, .ok = 2202, .cancel = 2203};
}

void TFImportEDEFile::Build_Content(QVBoxLayout *layout) {
    m_view = Make_Grid("ACG", m_model, this);
    layout->addWidget(m_view, 1);
}

void TFImportEDEFile::Add_Row_Controls(QHBoxLayout *row) {
    // Auto-default is off for these buttons, so they do not become the dialog's default button.
    auto make_button = [this](const char *name) {
        auto *button = new QPushButton(this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        Enter_Presses_Button(button);
        return button;
    };
    m_label_id_ip = new QLabel(this);
    m_label_id_ip->setObjectName("Label1");
    m_e_id_ip = new QLineEdit(this);
    m_e_id_ip->setObjectName("E_ID_IP");
    m_btn_select_all = make_button("Btn_Select_All");
    m_btn_unselect_all = make_button("Btn_Unselect_All");
    row->addWidget(m_label_id_ip);
    row->addWidget(m_e_id_ip);
    row->addWidget(m_btn_select_all);
    row->addWidget(m_btn_unselect_all);
    // Both buttons set the import flag of every row and then redraw the whole grid.
    connect(m_btn_select_all, &QPushButton::clicked, this, [this] { Select_All(true); });
    connect(m_btn_unselect_all, &QPushButton::clicked, this, [this] { Select_All(false); });
}

TFImportEDEFile::~TFImportEDEFile() {
    // The view and model read the list's grid, a member that goes before the children.
    delete m_view;
    // The view goes first, so it is gone before the model it shows is deleted.
    delete m_model;
}

void TFImportEDEFile::Set_Model_Texts() {
    // The list takes its new texts first, and then the model reports the changed titles.
    m_list.Apply_Texts();
    m_model->Titles_Changed();
}

void TFImportEDEFile::Set_Content_Texts() {
    m_label_id_ip->setText(QText(2215));
    Name_By_Label(m_label_id_ip, m_e_id_ip, QText(2215));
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

void TFImportEDEFile::FormShow() {
    // The file is read at each showing, so a second showing of the same file reads it again.
    const Status loaded = m_list.Load_EDE_File(m_file);
    m_model->All_Changed();
    m_view->Set_Current_Cell(1, 1);
    m_e_id_ip->setFocus();
    QStringList messages;
    // The load error comes first, then each note, all joined into one message with one item per
    // line.
    if (!loaded)
        messages << QUtf8(loaded.error());
    for (const std::string &note : m_list.Notes())
        messages << QUtf8(note);
    if (!messages.isEmpty()) {
        const QString text = messages.join('\n');
        // The text is copied into the lambda, and the zero timer shows it after the dialog has
        // appeared.
        QTimer::singleShot(0, this, [this, text] { Show_Error(this, text); });
    }
}

void TFImportEDEFile::Cell_Edited(int row, int column) {
    const std::optional<CheckFailure> refused = m_list.ACGCheckBoxClick(row, column);
    // The row is redrawn even when the change is refused, so the grid shows what the list now
    // holds.
    m_model->Rows_Changed(row, row);
    if (refused)
        Show_Error(this, QUtf8(refused->message));
}

void TFImportEDEFile::Select_All(bool import) {
    m_list.Set_All_Imported(import);
    m_model->All_Changed();
}

void TFImportEDEFile::Btn_OKClick() {
    // A wrong ID/IP keeps the dialog open, with focus back on the field.
    if (const std::optional<CheckFailure> wrong =
            EdeImportList::Check_ID_IP(m_bacnet_type, ID_IP())) {
        Show_Error(this, QUtf8(wrong->message));
        m_e_id_ip->setFocus();
        return;
    }
    accept();
}

} // namespace gx
