#pragma once

#include <QLineEdit>

namespace gx {

// The find line above a table. Escape in it clears it (and with it the table's filter) and
// hands the keyboard back to the table; the key never reaches the window, which would close
// (or ask whether to discard the edits).
class FindLine : public QLineEdit {
    Q_OBJECT

public:
    explicit FindLine(QWidget *parent);
    // The caption shown in the empty line, which also names it for a screen reader, and its hint.
    void Set_Texts(const QString &caption, const QString &hint);

signals:
    // Escape was pressed: the line is empty now.
    void Escape_Pressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace gx
