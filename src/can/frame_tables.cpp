#include "can/frame_tables.h"

namespace gx {

RuleWindowTexts Frame_Window_Texts(int first, int first_hint, int delete_question, int width) {
    RuleWindowTexts w;
    w.caption = first;
    w.description = first + 1;
    w.ok = first + 2;
    w.cancel = first + 3;
    w.del_row = first + 4;
    w.ins_row = first + 5;
    w.copy_row = first + 6;
    w.paste_row = first + 7;
    w.ok_hint = first_hint;
    w.cancel_hint = first_hint + 1;
    w.del_row_hint = first_hint + 2;
    w.ins_row_hint = first_hint + 3;
    w.copy_row_hint = first_hint + 4;
    w.paste_row_hint = first_hint + 5;
    w.delete_question = delete_question;
    w.width = width;
    w.height = 337;
    return w;
}

void Add_To_Byte_Total(RowCheck &row, long long bytes, long long &total, long long max,
                       int total_text) {
    if (row.failed())
        return;
    total += bytes;
    row.Fail_With(total > max, Compose_Message({{.text = total_text}, MessagePiece::Number(max)}));
}

RuleColumn Exact_Check_Column(std::string attribute, int header, int hint) {
    return Check_Column(std::move(attribute), header, hint, "N", TickRule::Exactly_Y);
}

} // namespace gx
