#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace gx {

// The question before a CSV import changes a table: with no good row, an error that lists the
// bad lines; otherwise every bad line with its number, then whether to import the good rows
// (or nothing). `bad_lines` is the text of the bad lines, one a line; beyond the first ten the
// box shows them behind its details button. True on Yes.
bool Confirm_Csv_Import(QWidget *parent, int good_rows, int bad_rows, const QString &bad_lines);

} // namespace gx
