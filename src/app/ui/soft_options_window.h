#pragma once

#include "project/app_state.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace gx {

class WindowRegistry;
struct Platform;

// The software options: the language pages, the connection options with the update check on
// demand, and the two table options. The choices reach the settings only on OK.
class TFSoftOptions : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    static constexpr int kSlotsPerPage = 6;

    TFSoftOptions(AppState &state, WindowRegistry &registry, Platform &platform, QWidget *parent);
    void Set_Lang() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The title, the three pages and the buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void Create_Lang_List();
    // Checks the slot of the language in use (when on the page shown), and focuses it.
    void Mark_Language_In_Use();
    void Update_Lang_Page(int num_page);
    int Page_Count() const;
    void Btn_NextClick(bool next);
    void LangClick(int slot);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void Btn_OKClick();
    void Update_Selected_Label();

    AppState &m_state;
    WindowRegistry &m_registry; // not owned
    Platform &m_platform;       // not owned

    struct LanguageSlot {
        std::string name;
        std::string flag_path;
    };
    std::vector<LanguageSlot> m_sl_languages;
    int m_show_page = 1;
    std::string m_language_in_use;

    QLabel *m_l_sw_desc = nullptr;
    QTabWidget *m_pc_options = nullptr;
    QWidget *m_ts_language = nullptr;
    QWidget *m_ts_con_options = nullptr;
    QWidget *m_ts_soft_settings = nullptr;
    QLabel *m_l_sel_lang = nullptr;
    QLabel *m_l_page_lang = nullptr;
    QLabel *m_l_no_languages = nullptr; // says that no language file was found
    std::array<QPushButton *, kSlotsPerPage> m_i_l{};
    std::array<QPushButton *, kSlotsPerPage> m_l_l{};
    QPushButton *m_btn_prev = nullptr;
    QPushButton *m_btn_next = nullptr;
    QCheckBox *m_cb_en_con = nullptr;
    QCheckBox *m_cb_update = nullptr;
    QPushButton *m_btn_check_update = nullptr;
    QLabel *m_ll_check_update = nullptr;
    QCheckBox *m_cb_soft_set_jump_table = nullptr;
    QCheckBox *m_cb_doubleclick_auto_size = nullptr;
    QPushButton *m_btn_ok = nullptr;
    QPushButton *m_btn_cancel = nullptr;
};

} // namespace gx
