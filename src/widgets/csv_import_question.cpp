#include "widgets/csv_import_question.h"

#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace gx {

namespace {

constexpr int kTextBadLines = 1325;   // "%d lines of the file cannot be imported:"
constexpr int kTextImportGood = 1326; // import the good rows?
constexpr int kTextImportAll = 1327;  // import every row?
constexpr int kTextNothingToImport = 1332;

} // namespace

bool Confirm_Csv_Import(QWidget *parent, int good_rows, int bad_rows, const QString &bad_lines) {
    if (good_rows == 0) {
        Show_Error(parent, QText(kTextNothingToImport) + "\n" + bad_lines);
        return false;
    }
    const QString question = bad_rows > 0
                                 ? QText_Format(kTextBadLines, {bad_rows}) + "\n" + bad_lines +
                                       "\n" + QText_Format(kTextImportGood, {good_rows})
                                 : QText_Format(kTextImportAll, {good_rows});
    return Ask_Yes_No(parent, question);
}

} // namespace gx
