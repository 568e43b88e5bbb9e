#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace gx {

// What an editor read of its document: whether it was there, its size, time and a checksum of
// its bytes. Taken before the document is read, so that a change made while it is read shows
// as a change (a needless question at worst, never a lost edit).
struct DocumentStamp {
    bool present = false;
    bool readable = true;
    std::uintmax_t size = 0;
    std::int64_t modified_ns = 0;
    std::size_t checksum = 0;
};

DocumentStamp Stamp_Document(const std::filesystem::path &path);

// True when the file at `path` now holds other content than the one `loaded` was taken of: it
// came, went, or its bytes differ. A file only touched (same bytes) has not changed; a file of
// the same size and time is taken as unchanged without reading it.
bool Document_Changed_Since(const std::filesystem::path &path, const DocumentStamp &loaded);

} // namespace gx
