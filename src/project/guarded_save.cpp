/*
 * Runs one document write under the configuration folder's lock, first checking that the document
 * on disk is still the one the caller loaded.
 */
#include "project/guarded_save.h"

#include "project/configuration_lock.h"

namespace gx {

GuardedSave Save_Guarded(const std::filesystem::path &conf_dir,
                         const std::filesystem::path &document, const DocumentStamp &loaded,
                         bool overwrite_changed, std::string_view holder,
                         std::chrono::milliseconds patience, FunctionRef<Status()> write) {
    GuardedSave result;
    // The lock lives until this function returns, so the change check, the write and the new stamp
    // all happen under it.
    auto lock = ConfigurationLock::Take(conf_dir, holder, patience);
    if (!lock) {
        result.message = lock.error();
        return result;
    }
    // Checking under the lock means no other writer can change the document between this check and
    // the write.
    if (!overwrite_changed && Document_Changed_Since(document, loaded)) {
        result.end = GuardedSaveEnd::ChangedOnDisk;
        return result;
    }
    if (const Status written = write(); !written) {
        result.message = written.error();
        return result;
    }
    result.end = GuardedSaveEnd::Saved;
    // The stamp is taken while the lock is still held, so it describes this write rather than a
    // later writer's.
    result.stamp = Stamp_Document(document);
    return result;
}

} // namespace gx
