/*
 * Builds an export's confirmation text from two table texts, the written file's path and the
 * description of its contents.
 */
#include "project/export_report.h"

#include "common/file_io.h"
#include "text/text_table.h"

namespace gx {

namespace {

constexpr int kTextFileWritten = 2436;
constexpr int kTextItHolds = 2437;

} // namespace

std::string Export_Confirmation(const ExportReport &report) {
    // No space is added between a table text and the value after it, so any spacing must come from
    // the texts themselves.
    return Text(kTextFileWritten) + Path_Text(report.file) + "\n" + Text(kTextItHolds) +
           report.contents;
}

} // namespace gx
