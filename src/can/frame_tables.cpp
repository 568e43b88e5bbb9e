/*
 * Shared helpers for the frame tables: a running byte-total check that stops counting once a row
 * has failed, and the exact-"Y" check box column.
 */
#include "can/frame_tables.h"

namespace gx {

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
