/*
 * Converts between QString and filesystem paths, passing both ways through UTF-8 text.
 */
#include "widgets/qt_text.h"

#include "common/file_io.h"

namespace gx {

std::filesystem::path QPath(const QString &text) {
    return Path_From_Utf8(text.toStdString());
}
QString QPathText(const std::filesystem::path &path) {
    return QUtf8(Path_Text(path));
}

} // namespace gx
