#pragma once

#include <optional>
#include <string>
#include <utility>

namespace gx {

// The result of a failed check, the same for every editor and document: where the fault is and
// what the user is told. A check returns std::optional<CheckFailure>: nothing when it passed.
// The same type carries a warning (a finding the user may accept) where a check reports one.
struct CheckFailure {
    int table = -1;  // table of the failing rule; -1 when the failure is about the whole document
    int row = 0;     // row of the failing rule; 0 when not about one row
    int column = -1; // column of the failing cell; -1 when not about one cell
    std::string field{}; // a named field of a form (a parameter); empty when not about one
    int text = -1;       // text-table number of the check's message; -1 for a composed message
    std::optional<long long> limit{};
    std::string message{}; // the whole message as the error dialog shows it
};

// A failure that is about the whole document (a document that cannot be read, a total over
// the rules) or a pair of rows, not one field.
inline CheckFailure Document_Failure(std::string message, int table = -1, int row = 0) {
    return {.table = table, .row = row, .message = std::move(message)};
}

} // namespace gx
