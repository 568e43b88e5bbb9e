#pragma once

#include "project/app_state.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace gx {

// Asks whether to open the configuration `name`, made for the model `model` (not the running
// one); No is the default. Open Configuration and the reopening at start both ask it.
bool Confirm_Other_Model_Configuration(QWidget *parent, const std::string &name,
                                       const std::string &model);

// Lists the configurations of PROJECTS, each with the model it was made for when it records
// one, and lets the user pick the one to open.
class TFOpenConf : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    TFOpenConf(AppState &state, QWidget *parent);
    void Set_Lang() override;

    // The configuration chosen in the list (kept between showings).
    const std::string &Name_Conf() const { return m_name_conf; }

    // OK: a configuration recorded for another model is opened only when the user confirms.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The title, the list of configurations and the buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void Load_Existing_Configuration();

    AppState &m_state;
    std::vector<std::string> m_sl;
    std::string m_name_conf;
    QLabel *m_l_sw_desc = nullptr;
    QLabel *m_label1 = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_btn_ok = nullptr;
    QPushButton *m_btn_cancel = nullptr;
};

} // namespace gx
