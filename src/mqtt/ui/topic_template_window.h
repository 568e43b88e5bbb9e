#pragma once

#include "common/text_grid.h"
#include "widgets/chooser_dialog.h"

#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace gx {

class ColumnGridModel;
class GridView;

// The template window of the MQTT topic table (TFTopicTemplate): the text of one Template cell
// in a multi-line field, and the keywords the template may use with their descriptions.
class TFTopicTemplate : public ChooserDialog {
    Q_OBJECT
public:
    explicit TFTopicTemplate(QWidget *parent);
    ~TFTopicTemplate() override;

    // Show_Form_Topic: edits a Template cell of `table` (publish 0, subscribe 1) in the editor's
    // working `mode`. The whole text of the field (line breaks included) on OK, nothing on
    // Cancel.
    std::optional<std::string> Show_Form_Topic(int mode, int table, const std::string &text);

    // The controls; built when not done yet.
    QPlainTextEdit *Text_Field();
    const ColumnGrid &Keywords() const { return m_keywords; }

private:
    ChooserTexts Chooser_Texts() const override;
    // The text field and the keyword table.
    void Build_Content(QVBoxLayout *layout) override;
    void Set_Model_Texts() override;
    void Set_Content_Texts() override;
    void FormShow() override;
    void Laod_Keywords();

    bool m_template_mode = true; // only Template cells open the window
    int m_mode = 1;
    int m_table = 0;
    ColumnGrid m_keywords;
    QLabel *m_l_keywords = nullptr;
    QPlainTextEdit *m_re_topic_template = nullptr;
    GridView *m_keyword_view = nullptr;
    ColumnGridModel *m_keyword_model = nullptr;
};

} // namespace gx
