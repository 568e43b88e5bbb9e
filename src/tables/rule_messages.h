#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gx {

// Text N of the text table, or the empty text for -1 (no text).
std::string Text_Or_Empty(int text);
// "Error row " + row + the check's text (+ the limit (+ the suffix text)), from the text table.
std::string Row_Error_Message(int error_row_text, int row, int text,
                              std::optional<long long> limit = std::nullopt, int suffix_text = -1);
// A message of text-table pieces and numbers in their order: {Piece(3886), Piece::Number(r),
// Piece(3887), ...} for "Error in rows 3 and 7!! ...".
struct MessagePiece {
    int text = -1;                     // a text-table entry, or
    std::optional<long long> number{}; // a number in decimal, or
    std::string literal{};             // a fixed text ("( ", ")")
    static MessagePiece Number(long long value) { return {.number = value}; }
    static MessagePiece Literal(std::string text) { return {.literal = std::move(text)}; }
};
std::string Compose_Message(const std::vector<MessagePiece> &pieces);

} // namespace gx
