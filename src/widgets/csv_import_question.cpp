#include "widgets/csv_import_question.h"

#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <QStringList>

namespace gx {

namespace {

constexpr int kTextBadLines = 1325;   // "%d lines of the file cannot be imported:"
constexpr int kTextImportGood = 1326; // import the good rows?
constexpr int kTextImportAll = 1327;  // import every row?
constexpr int kTextNothingToImport = 1332;
// Refused lines the box itself shows; the others are behind its details button.
constexpr qsizetype kLinesShown = 10;

} // namespace

bool Confirm_Csv_Import(QWidget *parent, int good_rows, int bad_rows, const QString &bad_lines) {
    // A long list would make the box taller than the screen and push its buttons out of
    // reach: the box shows the first lines, and every line is behind its details button.
    QString shown = bad_lines;
    QString details;
    if (const QStringList lines = bad_lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.size() > kLinesShown) {
        shown = lines.mid(0, kLinesShown).join(QLatin1Char('\n')) + "\n\u2026\n";
        details = bad_lines;
    }
    if (good_rows == 0) {
        Show_Error(parent, QText(kTextNothingToImport) + "\n" + shown, details);
        return false;
    }
    const QString question = bad_rows > 0 ? QText_Format(kTextBadLines, {bad_rows}) + "\n" + shown +
                                                "\n" + QText_Format(kTextImportGood, {good_rows})
                                          : QText_Format(kTextImportAll, {good_rows});
    return Ask_Yes_No(parent, question, details);
}

} // namespace gx
