/*
 * Stamps a document by stat (presence, size, nanosecond modification time) plus a hash of its
 * bytes, and compares a later stat against such a stamp, reading the file again only when the size
 * or time has moved.
 */
#include "project/document_stamp.h"

#include "common/file_io.h"

#include <functional>
#include <string_view>

#include <sys/stat.h>

namespace gx {

namespace {

// Size and time of the file, without reading it; false when there is no such file.
bool Stat_Document(const std::filesystem::path &path, DocumentStamp &stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    stamp.size = static_cast<std::uintmax_t>(st.st_size);
    stamp.modified_ns =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

} // namespace

DocumentStamp Stamp_Document(const std::filesystem::path &path) {
    DocumentStamp stamp;
    stamp.present = Stat_Document(path, stamp);
    if (!stamp.present)
        return stamp;
    const auto bytes = Read_File_Bytes(path);
    // A file that is present but cannot be read is marked unreadable, and its checksum stays 0.
    stamp.readable = bytes.ok();
    if (bytes)
        stamp.checksum = std::hash<std::string_view>{}(*bytes);
    return stamp;
}

bool Document_Changed_Since(const std::filesystem::path &path, const DocumentStamp &loaded) {
    DocumentStamp now;
    now.present = Stat_Document(path, now);
    if (now.present != loaded.present)
        return true;
    // A file absent both times counts as unchanged.
    if (!now.present || (now.size == loaded.size && now.modified_ns == loaded.modified_ns))
        return false;
    const DocumentStamp read = Stamp_Document(path);
    // The readable flag is compared as well, so a file that has become unreadable counts as
    // changed even though no checksum was taken.
    return read.present != loaded.present || read.readable != loaded.readable ||
           read.checksum != loaded.checksum;
}

} // namespace gx
