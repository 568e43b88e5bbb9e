#pragma once

#include "common/row_command_texts.h"

class QBoxLayout;
class QPushButton;
class QWidget;

namespace gx {

// The buttons of a table editor: Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow and
// Btn_PasteRow, owned by their parent. None of them is a default button: Enter belongs to the
// table (cell editors, the jump to the next cell), and a default button would take it.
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

// The OK and Cancel of a small dialog with a table, at the right end of a row added to
// `layout`: Btn_OK and Btn_Cancel, owned by `parent`, neither a default button.
struct OkCancelButtons {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
OkCancelButtons Add_Ok_Cancel_Row(QWidget *parent, QBoxLayout *layout);

} // namespace gx
