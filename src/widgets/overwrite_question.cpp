#include "widgets/overwrite_question.h"

#include "common/file_io.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <system_error>

namespace gx {

namespace {

constexpr int kTextOverwrite = 1303; // "File already exists! Do you want to overwrite the file?"

} // namespace

bool Confirm_Overwrite(QWidget *parent, const std::filesystem::path &target) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(target, error)))
        return true;
    return Ask_Yes_No(parent, QText(kTextOverwrite) + "\n" + QUtf8(Path_Text(target)));
}

} // namespace gx
