/*
 * Bridges the program's text table and UTF-8 std::string to QString. Each helper converts through
 * UTF-8, so table texts and paths keep their non-ASCII characters.
 */
#pragma once

#include "text/text_table.h"

#include <QString>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace gx {

// Text N of the program-wide table as a QString.
inline QString QText(int index) {
    return QString::fromStdString(Text(index));
}
inline QString QText_Format(int index, std::initializer_list<long long> numbers) {
    return QString::fromStdString(Text_Format(index, numbers));
}
inline QString QUtf8(const std::string &text) {
    return QString::fromStdString(text);
}
inline std::string Utf8(const QString &text) {
    return text.toStdString();
}
// Paths go through the UTF-8 path helpers of common/file_io.h.
std::filesystem::path QPath(const QString &text);
QString QPathText(const std::filesystem::path &path);

} // namespace gx
