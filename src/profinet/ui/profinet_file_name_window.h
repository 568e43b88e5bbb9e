#pragma once

#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <chrono>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gx {

// Asks for the user part of the GSDML file name between its two fixed parts (the second
// carries the date the window was created). OK stores the whole name in Name_File_XML.
class TFProfinetFileName : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit TFProfinetFileName(QWidget *parent, std::chrono::year_month_day today = Today());

    void Set_Lang() override;
    const std::string &Name_File_XML() const { return m_name_file_xml; }

    static std::chrono::year_month_day Today();

private:
    // The title, the name parts, the field and the buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void Btn_OK_Click();

    std::string m_fixed_part_2;
    std::string m_name_file_xml;
    QLabel *m_l_sw_desc = nullptr;
    QLabel *m_l_select_name = nullptr;
    QLabel *m_l_fix_part_1 = nullptr;
    QLabel *m_l_used_part = nullptr;
    QLabel *m_l_fix_part_2 = nullptr;
    QLineEdit *m_e_xml_user = nullptr;
    QPushButton *m_btn_ok = nullptr;
    QPushButton *m_btn_cancel = nullptr;
};

} // namespace gx
