/*
 * Builds check messages from text-table entries, row numbers and limits; a negative text number
 * adds nothing, so callers pass -1 for any part they leave out.
 */
#include "tables/rule_messages.h"

#include "text/text_table.h"

namespace gx {

std::string Text_Or_Empty(int text) {
    return text >= 0 ? Text(text) : std::string();
}

std::string Row_Error_Message(int error_row_text, int row, int text, std::optional<long long> limit,
                              int suffix_text) {
    // With error_row_text 5, row 3 and text 7 this gives text 5, then "3", then text 7; a limit of
    // 125 then adds "125" before the suffix text.
    std::string message = Text_Or_Empty(error_row_text) + std::to_string(row) + Text_Or_Empty(text);
    if (limit)
        message += std::to_string(*limit);
    message += Text_Or_Empty(suffix_text);
    return message;
}

std::string Compose_Message(const std::vector<MessagePiece> &pieces) {
    std::string message;
    for (const MessagePiece &piece : pieces) {
        // A text number of 0 or more wins over a number or literal in the same piece, and a number
        // wins over the literal.
        if (piece.text >= 0)
            message += Text(piece.text);
        else if (piece.number)
            message += std::to_string(*piece.number);
        else
            message += piece.literal;
    }
    return message;
}

} // namespace gx
