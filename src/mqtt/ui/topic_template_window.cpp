/*
 * Defines the template window, a dialog with a text field for the template and a read-only grid of
 * the keywords it may use. Show_Form_Topic stores the mode and table, fills the text and runs the
 * dialog, returning the edited text on OK. Laod_Keywords rebuilds the keyword grid from those
 * stored values and then tells the model and the view of the new shape.
 */
#include "mqtt/ui/topic_template_window.h"

#include "mqtt/topic_template.h"
#include "text/text_table.h"
#include "widgets/accessible_name.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/qt_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace gx {

namespace {

// Keyword (editable), Description of Keyword (read-only).
ColumnGrid Keyword_Grid(int rows) {
    // Two columns, of which only the description is read-only.
    ColumnSpec description;
    description.read_only = true;
    return ColumnGrid(rows, {ColumnSpec{}, description});
}

} // namespace

TFTopicTemplate::TFTopicTemplate(QWidget *parent)
    : ChooserDialog("TFTopicTemplate", QSize(635, 396), parent), m_keywords(Keyword_Grid(1)) {
    m_keyword_model = new ColumnGridModel(&m_keywords, this);
    Set_Lang();
}

ChooserTexts TFTopicTemplate::Chooser_Texts() const {
    // The title and description texts switch once Show_Form_Topic has set template mode.
    return {.title = m_template_mode ? 2901 : 2900,
            .description = m_template_mode ? 2903 : 2902,
            .ok = 2907,
            .cancel = 2908};
}

QPlainTextEdit *TFTopicTemplate::Text_Field() {
    // Builds the controls first, so the pointer is never null when it is returned.
    Ensure_Controls();
    return m_re_topic_template;
}

// The text field and the keyword grid share the spare height equally, each with stretch 1.
void TFTopicTemplate::Build_Content(QVBoxLayout *layout) {
    m_re_topic_template = new QPlainTextEdit(this);
    m_re_topic_template->setObjectName("RE_TopicTemplate");
    layout->addWidget(m_re_topic_template, 1);

    m_l_keywords = new QLabel(this);
    m_l_keywords->setObjectName("L_Keywords");
    layout->addWidget(m_l_keywords);
    m_keyword_view = Make_Grid("ACG_Keywords", m_keyword_model, this);
    layout->addWidget(m_keyword_view, 1);
}

TFTopicTemplate::~TFTopicTemplate() {
    // The view and model read the grid member, which goes before the children.
    delete m_keyword_view;
    // The model is deleted by hand for the same reason, before the member grid goes.
    delete m_keyword_model;
}

void TFTopicTemplate::Set_Model_Texts() {
    m_keywords.Set_Title(1, Text(2905));
    m_keywords.Set_Title(2, Text(2906));
    m_keyword_model->Titles_Changed();
}

void TFTopicTemplate::Set_Content_Texts() {
    m_l_keywords->setText(QText(2904));
    Name_By_Label(m_l_keywords, m_keyword_view, QText(2904));
    m_re_topic_template->setAccessibleName(QText(Chooser_Texts().description));
}

std::optional<std::string> TFTopicTemplate::Show_Form_Topic(int mode, int table,
                                                            const std::string &text) {
    // Mode and table are stored before the dialog runs, since Laod_Keywords reads them.
    m_template_mode = true;
    m_mode = mode;
    m_table = table;
    Ensure_Controls();
    m_re_topic_template->clear();
    m_re_topic_template->setPlainText(QUtf8(text));
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Any result other than Accepted returns nothing; OK returns the edited text, converted to
    // UTF-8.
    return m_re_topic_template->toPlainText().toStdString();
}

void TFTopicTemplate::FormShow() {
    Set_Lang();
    Laod_Keywords();
    m_re_topic_template->setFocus();
}

void TFTopicTemplate::Laod_Keywords() {
    const std::vector<TemplateKeyword> keywords = Template_Keywords(m_mode, m_table);
    // Without keywords the table shows one blank row.
    m_keywords = Keyword_Grid(keywords.empty() ? 1 : static_cast<int>(keywords.size()));
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        m_keywords.Set_Cell(row, 1, "$" + keywords[k].keyword + "$");
        m_keywords.Set_Cell(row, 2, Text(keywords[k].description));
    }
    // The new grid has no titles, so they are set again here.
    m_keywords.Set_Title(1, Text(2905));
    m_keywords.Set_Title(2, Text(2906));
    // The model is told that the row count changed before the view applies its column settings
    // again.
    m_keyword_model->Shape_Changed();
    m_keyword_view->Apply_Columns();
    m_keyword_view->horizontalHeader()->setStretchLastSection(true);
}

} // namespace gx
