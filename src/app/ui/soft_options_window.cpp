/*
 * Runs the software options dialog: a first page that lists language files six to a page with
 * flags and switches the program's texts at once, a connection page with an on-demand update
 * check, and a page of two table options. Controls are built on the first show, and each later
 * show reloads every control from the settings and re-reads the language folder. Language clicks,
 * paging and the update check only change the dialog and the live texts. The settings themselves
 * are written only by Btn_OKClick, and Cancel leaves them as they were.
 */
#include "app/ui/soft_options_window.h"

#include "app/ui/toolkit_language.h"
#include "app/ui/window_registry.h"
#include "app/version_check.h"
#include "platform/platform_set.h"
#include "project/model_profile.h"
#include "text/language.h"
#include "widgets/fitted_text.h"
#include "widgets/message_box.h"
#include "widgets/program_font.h"
#include "widgets/qt_text.h"
#include "widgets/title_area.h"
#include "widgets/window_title.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace gx {

namespace {

constexpr int kTextCheckNotMade = 1453;
constexpr int kTextOnlyEnglish = 1462;

} // namespace

// Set_Lang runs before any control exists, so here it only sets the window title; Controls_Built()
// is still false.
TFSoftOptions::TFSoftOptions(AppState &state, WindowRegistry &registry, Platform &platform,
                             QWidget *parent)
    : DeferredDialog(parent), m_state(state), m_registry(registry), m_platform(platform) {
    setObjectName("TFSoftOptions");
    setFixedSize(480, 400);
    Set_Lang();
    // The controls are built at the first show (Build_Controls).
}

void TFSoftOptions::Build_Controls() {
    auto title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    title.sw_code->move(8, 4);
    m_l_sw_desc = title.sw_desc;
    m_l_sw_desc->move(8, 38);

    m_pc_options = new QTabWidget(this);
    m_pc_options->setObjectName("PC_Options");
    m_pc_options->setGeometry(8, 62, 464, 290);
    m_ts_language = new QWidget;
    m_ts_language->setObjectName("TS_Language");
    m_ts_con_options = new QWidget;
    m_ts_con_options->setObjectName("TS_Con_Options");
    m_ts_soft_settings = new QWidget;
    m_ts_soft_settings->setObjectName("TS_Soft_Settings");
    m_pc_options->addTab(m_ts_language, QString());
    m_pc_options->addTab(m_ts_con_options, QString());
    m_pc_options->addTab(m_ts_soft_settings, QString());

    // Language page: six slots, three in each half, each a flag picture and a name.
    m_l_sel_lang = new QLabel(m_ts_language);
    m_l_sel_lang->setObjectName("L_Sel_Lang");
    m_l_sel_lang->setGeometry(8, 6, 440, 16);
    for (int k = 0; k < kSlotsPerPage; ++k) {
        // Slots 0–2 fill the left column and slots 3–5 the right. Slot 4 sits at x 232 and y 28 +
        // 1*56 = 84, so the three rows start at y 28, 84 and 140.
        const int left = k < 3 ? 8 : 232;
        const int top = 28 + (k % 3) * 56;
        auto *picture = new QPushButton(m_ts_language);
        picture->setObjectName(QString("I_L%1").arg(k + 1));
        picture->setGeometry(left, top, 48, 48);
        picture->setFlat(true);
        picture->setIconSize(QSize(44, 44));
        auto *label = new QPushButton(m_ts_language);
        label->setObjectName(QString("L_L%1").arg(k + 1));
        // The 24-px label is placed 12 px below the picture's top so that it is centred on the
        // 48-px picture: 48/2 − 24/2 = 12.
        label->setGeometry(left + 54, top + 12, 160, 24);
        label->setFlat(true);
        label->setStyleSheet("text-align: left;");
        // The language in use is the checked one: its frame follows the user's choice.
        label->setCheckable(true);
        // Both buttons pass their slot number, not a list index; LangClick adds the page offset.
        connect(picture, &QPushButton::clicked, this, [this, k] { LangClick(k); });
        connect(label, &QPushButton::clicked, this, [this, k] { LangClick(k); });
        m_i_l[static_cast<std::size_t>(k)] = picture;
        m_l_l[static_cast<std::size_t>(k)] = label;
    }
    m_l_no_languages = new QLabel(m_ts_language);
    m_l_no_languages->setObjectName("L_No_Languages");
    // Two lines of the font, whatever its size.
    m_l_no_languages->setGeometry(8, 90, 440, 40 + 2 * Line_Height(0));
    m_l_no_languages->setWordWrap(true);
    m_l_no_languages->setVisible(false);
    m_l_page_lang = new QLabel(m_ts_language);
    m_l_page_lang->setObjectName("L_Page_Lang");
    m_l_page_lang->setGeometry(180, 206, 100, 24);
    m_btn_prev = new QPushButton(m_ts_language);
    m_btn_prev->setObjectName("Btn_Prev");
    m_btn_prev->setGeometry(8, 204, 90, 28);
    m_btn_next = new QPushButton(m_ts_language);
    m_btn_next->setObjectName("Btn_Next");
    m_btn_next->setGeometry(356, 204, 90, 28);
    connect(m_btn_prev, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
    connect(m_btn_next, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });

    // Connection options.
    m_cb_en_con = new QCheckBox(m_ts_con_options);
    m_cb_en_con->setObjectName("CB_En_Con");
    m_cb_en_con->setGeometry(8, 10, 440, 20);
    m_cb_update = new QCheckBox(m_ts_con_options);
    m_cb_update->setObjectName("CB_Update");
    m_cb_update->setGeometry(8, 40, 440, 20);
    m_btn_check_update = new QPushButton(m_ts_con_options);
    m_btn_check_update->setObjectName("Btn_Check_Update");
    m_btn_check_update->setGeometry(8, 74, 200, 28);
    m_ll_check_update = new QLabel(m_ts_con_options);
    m_ll_check_update->setObjectName("LL_Check_Update");
    m_ll_check_update->setGeometry(8, 110, 440, 20);
    connect(m_btn_check_update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(m_ll_check_update, &QLabel::linkActivated, this, [this](const QString &target) {
        if (m_platform.url_opener != nullptr)
            m_platform.url_opener->Open_Url(target.toStdString());
    });

    // Software settings.
    m_cb_soft_set_jump_table = new QCheckBox(m_ts_soft_settings);
    m_cb_soft_set_jump_table->setObjectName("CB_Soft_Set_Jump_Table");
    m_cb_soft_set_jump_table->setGeometry(8, 10, 440, 20);
    m_cb_doubleclick_auto_size = new QCheckBox(m_ts_soft_settings);
    m_cb_doubleclick_auto_size->setObjectName("CB_DoubleClick_Auto_Size");
    m_cb_doubleclick_auto_size->setGeometry(8, 40, 440, 20);

    // Every toggle re-evaluates the enable chain, including the two table options, which do not
    // take part in it.
    for (QCheckBox *box :
         {m_cb_en_con, m_cb_update, m_cb_soft_set_jump_table, m_cb_doubleclick_auto_size})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);

    m_btn_ok = new QPushButton(this);
    m_btn_ok->setObjectName("Btn_OK");
    m_btn_ok->setGeometry(292, 362, 85, 28);
    m_btn_cancel = new QPushButton(this);
    m_btn_cancel->setObjectName("Btn_Cancel");
    m_btn_cancel->setGeometry(386, 362, 85, 28);
    connect(m_btn_ok, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(m_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The texts are set once here because Set_Lang skipped them while the controls did not exist;
    // later language changes come through Set_Lang.
    Set_Control_Texts();
}

void TFSoftOptions::Set_Lang() {
    // Called from the constructor and on every language change; the control texts follow only
    // after Build_Controls.
    Set_Model_Window_Title(this, QText(300));
    if (Controls_Built())
        Set_Control_Texts();
}

void TFSoftOptions::Set_Control_Texts() {
    Set_Fitted_Text(m_l_sw_desc, QText(301));
    Set_Fitted_Tab_Text(m_pc_options, 0, QText(302));
    Set_Fitted_Tab_Text(m_pc_options, 1, QText(303));
    Set_Fitted_Tab_Text(m_pc_options, 2, QText(319));
    Set_Fitted_Text(m_btn_prev, QText(307));
    Set_Fitted_Text(m_btn_next, QText(308));
    Set_Fitted_Text(m_cb_en_con, QText(309));
    Set_Fitted_Text(m_cb_update, QText(310));
    Set_Fitted_Text(m_btn_check_update, QText(311));
    Set_Fitted_Text(m_cb_soft_set_jump_table, QText(320));
    Set_Fitted_Text(m_cb_doubleclick_auto_size, QText(321));
    Set_Fitted_Text(m_btn_ok, QText(312));
    Set_Fitted_Text(m_btn_cancel, QText(313));
    m_l_no_languages->setText(QText(kTextOnlyEnglish));
    // Redraws the current page so that the page counter and the selected-language label use the
    // new texts.
    Update_Lang_Page(m_show_page);
}

void TFSoftOptions::showEvent(QShowEvent *event) {
    // Each show starts from the saved settings, which drops anything chosen in an earlier show
    // that was not confirmed with OK. This must be read before Create_Lang_List, which marks the
    // slot of this language.
    m_language_in_use = m_state.settings.Language;
    Create_Lang_List();
    // An answer from a check made during an earlier show is hidden again.
    m_ll_check_update->setVisible(false);
    m_pc_options->setCurrentWidget(m_ts_language);
    m_cb_en_con->setChecked(m_state.settings.Enable_Internet);
    m_cb_update->setChecked(m_state.settings.Enable_Update);
    m_cb_soft_set_jump_table->setChecked(m_state.settings.Enable_Jump_Field_Tables);
    m_cb_doubleclick_auto_size->setChecked(m_state.settings.Double_Click_Auto_Size);
    // setChecked emits toggled only when the state changes, so the enable chain is run explicitly
    // to cover a show where nothing changed.
    Update_CheckBox();
    Update_Lang_Page(m_show_page);
    QDialog::showEvent(event);
}

void TFSoftOptions::Create_Lang_List() {
    m_sl_languages.clear();
    // English, the built-in texts, is always offered, so that the user can return to it.
    for (const LanguageEntry &entry : Language_Choices(m_state.Language_Dir))
        m_sl_languages.push_back({entry.name, entry.flag_path.string()});
    // The notice depends on the folder listing, not on m_sl_languages, which still holds English
    // when the folder is empty.
    m_l_no_languages->setVisible(List_Languages(m_state.Language_Dir).empty());
    m_show_page = 1;
    Update_Lang_Page(1);
}

int TFSoftOptions::Page_Count() const {
    // This is a ceiling division. With 7 languages, (7 + 5) / 6 = 2 pages; with none, 0 pages.
    return (static_cast<int>(m_sl_languages.size()) + kSlotsPerPage - 1) / kSlotsPerPage;
}

void TFSoftOptions::Update_Selected_Label() {
    Set_Fitted_Text(m_l_sel_lang, QText(304) + QUtf8(m_language_in_use));
}

void TFSoftOptions::Update_Lang_Page(int num_page) {
    const int pages = Page_Count();
    Update_Selected_Label();
    Set_Fitted_Text(m_l_page_lang,
                    QText(305) + QString::number(num_page) + QText(306) + QString::number(pages));
    // Every caller passes m_show_page, which Mark_Language_In_Use reads directly, so the check
    // marks match the page that is drawn.
    m_btn_prev->setVisible(num_page != 1);
    m_btn_next->setVisible(num_page != pages);
    // With 0 pages, page 1 differs from the count, so the line above would otherwise show Next.
    if (pages == 0)
        m_btn_next->setVisible(false); // an empty folder: no paging button does anything
    const int first = (num_page - 1) * kSlotsPerPage;
    // With 7 languages on page 2, first is 6 and shown is min(6, 1) = 1, so only slot 0 is filled.
    const int shown = std::min(kSlotsPerPage, static_cast<int>(m_sl_languages.size()) - first);
    for (int k = 0; k < kSlotsPerPage; ++k) {
        QPushButton *picture = m_i_l[static_cast<std::size_t>(k)];
        QPushButton *label = m_l_l[static_cast<std::size_t>(k)];
        const bool visible = k < shown;
        label->setVisible(visible);
        // Every picture is hidden first, so a slot whose language has no flag does not keep the
        // icon of an earlier page.
        picture->setVisible(false);
        if (!visible)
            continue;
        const LanguageSlot &slot = m_sl_languages[static_cast<std::size_t>(first + k)];
        Set_Fitted_Text(label, QUtf8(slot.name));
        if (!slot.flag_path.empty()) {
            const QPixmap flag(QString::fromStdString(slot.flag_path));
            picture->setIcon(QIcon(flag));
            picture->setVisible(true);
        }
    }
    Mark_Language_In_Use();
}

void TFSoftOptions::Mark_Language_In_Use() {
    const int first = (m_show_page - 1) * kSlotsPerPage;
    for (int k = 0; k < kSlotsPerPage; ++k) {
        const auto index = static_cast<std::size_t>(first + k);
        QPushButton *label = m_l_l[static_cast<std::size_t>(k)];
        // The match is by name, so only a slot on the page shown can be checked; all others are
        // unchecked.
        const bool in_use =
            index < m_sl_languages.size() && m_sl_languages[index].name == m_language_in_use;
        label->setChecked(in_use);
        // Focus is set only while the dialog is visible, because Set_Lang also redraws the page
        // while the dialog is hidden.
        if (in_use && isVisible())
            label->setFocus(Qt::OtherFocusReason);
    }
}

void TFSoftOptions::Btn_NextClick(bool next) {
    // Paging stops at the ends: Next past the last page and Prev on page 1 leave the page as it
    // is, and the page is still redrawn.
    if (next && Page_Count() >= m_show_page + 1)
        ++m_show_page;
    else if (!next && m_show_page - 1 > 0)
        --m_show_page;
    Update_Lang_Page(m_show_page);
}

void TFSoftOptions::LangClick(int slot) {
    // This turns the slot back into a list index. Slot 2 on page 2 is index (2 − 1) * 6 + 2 = 8.
    const std::size_t index = static_cast<std::size_t>((m_show_page - 1) * kSlotsPerPage + slot);
    if (index >= m_sl_languages.size())
        return;
    const std::string name = m_sl_languages[index].name;
    if (!Ask_Yes_No(this, QText(316) + QUtf8(m_language_in_use) + QText(317) + QUtf8(name) +
                              QText(318))) {
        // Clicking a checkable label toggles its check, which could otherwise leave two slots
        // checked or none.
        Mark_Language_In_Use(); // the click's own check mark goes back to the language in use
        return;
    }
    m_language_in_use = name;
    // The texts switch now, the toolkit's own with them; the setting itself changes only on
    // OK. A file that has disappeared loads as English, and the toolkit follows that.
    std::string loaded = name;
    Load_Language(Texts(), m_state.Language_Dir, loaded);
    Apply_Toolkit_Language(loaded);
    // The registry runs each registered window's Set_Lang in its fixed order; after that, the
    // label and the check marks here are refreshed for the new choice.
    m_registry.Change_Language();
    Update_Selected_Label();
    Mark_Language_In_Use();
}

void TFSoftOptions::Update_CheckBox() {
    // The update option depends on the connection option, and the check button depends on both.
    // With the connection off, the button stays disabled even when the update box is checked.
    m_cb_update->setEnabled(m_cb_en_con->isChecked());
    m_btn_check_update->setEnabled(m_cb_update->isEnabled() && m_cb_update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    // The dialog waits for the answer inside this click handler, with the time-out given to the
    // client. Without an HTTP client, the result is taken as Not_Reached.
    const VersionAnswer answer =
        m_platform.http != nullptr ? Query_Version(*m_platform.http, kMakerHost,
                                                   kModelProfile.sw_code, kModelProfile.sw_version)
                                   : VersionAnswer::Not_Reached;
    switch (answer) {
    case VersionAnswer::Newer:
        // The link is opened through the linkActivated connection made in Build_Controls, and only
        // when the platform has a URL opener.
        m_ll_check_update->setText(
            QString("<a href=\"%1\">%2</a>")
                .arg(QUtf8(Download_Page_Url(kModelProfile.device_code)), QText(314)));
        break;
    case VersionAnswer::No_Newer:
        m_ll_check_update->setText(QText(315));
        break;
    case VersionAnswer::Not_Reached:
        // "No Update Available" would claim an answer the site never gave.
        m_ll_check_update->setText(QText(kTextCheckNotMade));
        break;
    }
    m_ll_check_update->setVisible(true);
}

void TFSoftOptions::Btn_OKClick() {
    // This is the only place where the dialog writes the settings. Cancel calls reject and leaves
    // them unchanged.
    Settings &s = m_state.settings;
    s.Language = m_language_in_use;
    s.Enable_Internet = m_cb_en_con->isChecked();
    s.Enable_Update = m_cb_update->isChecked();
    s.Enable_Jump_Field_Tables = m_cb_soft_set_jump_table->isChecked();
    s.Double_Click_Auto_Size = m_cb_doubleclick_auto_size->isChecked();
    accept(); // the main window saves the settings and switches the periodic check
}

} // namespace gx
