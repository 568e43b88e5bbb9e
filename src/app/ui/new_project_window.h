#pragma once

#include "project/app_state.h"
#include "widgets/language_aware.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gx {

// Creates a configuration: a name typed by the user becomes a folder in PROJECTS with an empty
// "bin" folder, and the open configuration.
class TFNew_Project : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    TFNew_Project(AppState &state, QWidget *parent);
    void Set_Lang() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Btn_OKClick();

    AppState &m_state;
    QLabel *m_l_sw_desc = nullptr;
    QLabel *m_label1 = nullptr;
    QLineEdit *m_e_new_proj = nullptr;
    QPushButton *m_btn_ok = nullptr;
    QPushButton *m_btn_cancel = nullptr;
};

} // namespace gx
