#pragma once

#include "common/row_operations.h"

class QWidget;

namespace gx {

// The row operations' messages as the windows show them: errors with the error icon and OK,
// the overwrite question with Yes and No, texts from the text table.
class MessageBoxRowQuestions : public RowQuestions {
public:
    // `parent` (not owned) is the window the message boxes belong to.
    explicit MessageBoxRowQuestions(QWidget *parent) : m_parent(parent) {}

    void error(int text_number) override;
    bool confirm(int text_number) override;

private:
    QWidget *m_parent; // not owned
};

} // namespace gx
