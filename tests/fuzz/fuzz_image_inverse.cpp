// Any bytes as a device image read from a gateway: rebuilding its documents refuses or
// succeeds without crashing. The first two bytes give the length of bank 1; the rest is bank 2.
// When bank 1 is a whole parameter block, its checksum is made right half of the time so the
// inverse goes past the checksum.
#include "common/little_endian.h"
#include "device/device_image.h"
#include "device/image_inverse.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::string bytes(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::size_t split = std::min<std::size_t>(data[0] | data[1] << 8, bytes.size());
    std::string bank1 = bytes.substr(0, split);
    std::string bank2 = bytes.substr(split);
    if (bank1.size() == gx::kParameterBlockSize && (data[0] & 1) == 0)
        gx::Put_U32(bank1, gx::kChecksumOffset, gx::Parameter_Block_Checksum(bank1));
    (void)gx::Rebuild_Configuration(std::move(bank1), std::move(bank2));
    return 0;
}
