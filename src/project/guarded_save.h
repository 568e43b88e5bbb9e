#pragma once

#include "common/function_ref.h"
#include "common/result.h"
#include "project/document_stamp.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace gx {

// How a save that minds other writers ended.
enum class GuardedSaveEnd {
    Saved,         // written; `stamp` is the written document's
    ChangedOnDisk, // another hand changed the document since it was loaded: nothing written
    Failed,        // the lock was not had, or the write failed: `message` says why
};

struct GuardedSave {
    GuardedSaveEnd end = GuardedSaveEnd::Failed;
    std::string message;
    DocumentStamp stamp;
};

// Writes a document of the configuration folder `conf_dir` with `write` while holding the
// folder's lock. Unless `overwrite_changed`, a document that changed on disk since `loaded`
// was taken is left as it is and the caller asks its user first.
GuardedSave Save_Guarded(const std::filesystem::path &conf_dir,
                         const std::filesystem::path &document, const DocumentStamp &loaded,
                         bool overwrite_changed, std::string_view holder,
                         std::chrono::milliseconds patience, FunctionRef<Status()> write);

} // namespace gx
