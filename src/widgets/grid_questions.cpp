/*
 * Looks up each numbered text and shows it in a message box over the parent window; only confirm
 * hands the user's answer back.
 */
#include "widgets/grid_questions.h"

#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace gx {

void MessageBoxRowQuestions::error(int text_number) {
    Show_Error(m_parent, QText(text_number));
}

bool MessageBoxRowQuestions::confirm(int text_number) {
    return Ask_Yes_No(m_parent, QText(text_number));
}

} // namespace gx
