#pragma once

#include "common/row_command_texts.h"

class QPushButton;
class QWidget;

namespace gx {

// The buttons of a table editor: Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow and
// Btn_PasteRow, owned by their parent. None of them is a default button: Enter belongs to the
// table (cell editors, the jump to the next cell), and a default button would take it. Enter on
// a button that has the focus presses it.
struct RowCommandButtons {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *del_row = nullptr;
    QPushButton *ins_row = nullptr;
    QPushButton *copy_row = nullptr;
    QPushButton *paste_row = nullptr;

    // Captions and hints from the text table.
    void Set_Texts(const RowCommandTexts &texts) const;
};

RowCommandButtons Make_Row_Command_Buttons(QWidget *parent);

} // namespace gx
