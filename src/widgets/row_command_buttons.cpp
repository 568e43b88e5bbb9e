#include "widgets/row_command_buttons.h"

#include "widgets/enter_presses_button.h"
#include "widgets/fitted_text.h"
#include "widgets/qt_text.h"

#include <QPushButton>

namespace gx {

namespace {

QPushButton *Make_Button(QWidget *parent, const char *name) {
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    Enter_Presses_Button(button);
    return button;
}

// A layout widens the button to its caption; a button of fixed size elides what it cannot hold.
void Set_Button_Texts(QPushButton *button, int caption, int hint) {
    Set_Fitted_Text(button, caption >= 0 ? QText(caption) : QString(),
                    hint >= 0 ? QText(hint) : QString());
}

} // namespace

RowCommandButtons Make_Row_Command_Buttons(QWidget *parent) {
    RowCommandButtons buttons;
    // Created in the order of the usual row of buttons, which is also the Tab order.
    buttons.del_row = Make_Button(parent, "Btn_DelRow");
    buttons.ins_row = Make_Button(parent, "Btn_InsRow");
    buttons.copy_row = Make_Button(parent, "Btn_CopyRow");
    buttons.paste_row = Make_Button(parent, "Btn_PasteRow");
    buttons.ok = Make_Button(parent, "Btn_OK");
    buttons.cancel = Make_Button(parent, "Btn_Cancel");
    return buttons;
}

void RowCommandButtons::Set_Texts(const RowCommandTexts &texts) const {
    Set_Button_Texts(ok, texts.ok, texts.ok_hint);
    Set_Button_Texts(cancel, texts.cancel, texts.cancel_hint);
    Set_Button_Texts(del_row, texts.del_row, texts.del_row_hint);
    Set_Button_Texts(ins_row, texts.ins_row, texts.ins_row_hint);
    Set_Button_Texts(copy_row, texts.copy_row, texts.copy_row_hint);
    Set_Button_Texts(paste_row, texts.paste_row, texts.paste_row_hint);
}

} // namespace gx
