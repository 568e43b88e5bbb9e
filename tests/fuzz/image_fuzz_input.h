#pragma once

#include "common/little_endian.h"
#include "device/device_image.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace gx::fuzz {

// The two banks of a device image that the image fuzzers read from their input: the first two
// bytes give the length of bank 1; the rest is bank 1, then bank 2. When bank 1 is a whole
// parameter block, its checksum is made right half of the time so that the reader goes past the
// checksum. Nothing for an input shorter than two bytes.
struct ImageBanks {
    std::string bank1;
    std::string bank2;
};

inline std::optional<ImageBanks> Image_Banks(const unsigned char *data, std::size_t size) {
    if (size < 2)
        return std::nullopt;
    const std::string bytes(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::size_t split = std::min<std::size_t>(data[0] | data[1] << 8, bytes.size());
    ImageBanks banks{bytes.substr(0, split), bytes.substr(split)};
    if (banks.bank1.size() == kParameterBlockSize && (data[0] & 1) == 0)
        Put_U32(banks.bank1, kChecksumOffset, Parameter_Block_Checksum(banks.bank1));
    return banks;
}

} // namespace gx::fuzz
