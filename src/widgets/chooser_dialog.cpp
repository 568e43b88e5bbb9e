/*
 * Base of the modal chooser dialogs. The constructor sets only the name, modality and size.
 * Build_Controls lays out the title area, the subclass's content, a row of subclass controls, and
 * the OK and Cancel buttons, then sets their texts. Set_Lang retitles the window at any time but
 * touches control texts only after Build_Controls has run. Tables made through Make_Grid are
 * recorded so that their accessible names follow the description.
 */
#include "widgets/chooser_dialog.h"
#include "widgets/accessible_name.h"

#include "widgets/enter_presses_button.h"
#include "widgets/grid_view.h"
#include "widgets/qt_text.h"
#include "widgets/title_area.h"
#include "widgets/window_title.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace gx {

ChooserDialog::ChooserDialog(const char *name, QSize size, QWidget *parent)
    : DeferredDialog(parent) {
    setObjectName(name);
    setModal(true);
    resize(size);
}

void ChooserDialog::Build_Controls() {
    auto *layout = new QVBoxLayout(this);
    // The description label is kept because Set_Control_Texts sets its text and uses it to name
    // the tables.
    m_l_sw_desc = Add_Title_Area(this, layout).sw_desc;

    Build_Content(layout);

    auto *row = new QHBoxLayout;
    Add_Row_Controls(row);
    row->addStretch(1);
    m_ok = new QPushButton(this);
    m_ok->setObjectName("Btn_OK");
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName("Btn_Cancel");
    for (QPushButton *button : {m_ok, m_cancel}) {
        // Turning auto-default off keeps Qt from making whichever button has focus the default
        // one.
        button->setAutoDefault(false);
        Enter_Presses_Button(button);
        row->addWidget(button);
    }
    layout->addLayout(row);
    connect(m_ok, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Set_Control_Texts dereferences the buttons and the label, so it may run only after they
    // exist; Set_Lang checks Controls_Built() for this reason.
    Set_Control_Texts();
}

void ChooserDialog::Set_Lang() {
    Set_Model_Window_Title(this, QText(Chooser_Texts().title));
    Set_Model_Texts();
    if (Controls_Built())
        Set_Control_Texts();
}

void ChooserDialog::Set_Control_Texts() {
    const ChooserTexts texts = Chooser_Texts();
    m_l_sw_desc->setText(QText(texts.description));
    m_ok->setText(QText(texts.ok));
    m_cancel->setText(QText(texts.cancel));
    if (texts.ok_hint >= 0)
        m_ok->setToolTip(QText(texts.ok_hint));
    if (texts.cancel_hint >= 0)
        m_cancel->setToolTip(QText(texts.cancel_hint));
    // A table is named by the window's description, unless the window names it by a caption of
    // its own (Set_Content_Texts).
    for (GridView *grid : m_grids)
        grid->setAccessibleName(m_l_sw_desc->text());
    // A label has a single buddy, so the label is tied to a table only when exactly one table
    // exists.
    if (m_grids.size() == 1)
        m_l_sw_desc->setBuddy(m_grids.front());
    // Set_Content_Texts runs after the tables have been named, so a subclass can replace those
    // names with its own captions.
    Set_Content_Texts();
}

void ChooserDialog::Btn_OKClick() {
    accept();
}

GridView *ChooserDialog::Make_Grid(const char *name, GridModel *model, QWidget *parent) {
    auto *view = new GridView(parent);
    view->setObjectName(name);
    view->Set_Grid_Model(model);
    m_grids.push_back(view);
    return view;
}

void ChooserDialog::showEvent(QShowEvent *event) {
    DeferredDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. FormShow runs only for shows the program itself requests.
    if (!event->spontaneous())
        FormShow();
}

} // namespace gx
