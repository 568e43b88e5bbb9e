#pragma once

#include <filesystem>

class QWidget;

namespace gx {

// Every export asks the same question before it replaces a file that exists: text 1303 with
// the file's path, Yes and No, No the default (Enter keeps the file). True when the export may
// go on: the file does not exist, or the user answered Yes.
bool Confirm_Overwrite(QWidget *parent, const std::filesystem::path &target);

} // namespace gx
