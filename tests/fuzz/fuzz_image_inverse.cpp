// Any bytes as a device image read from a gateway: rebuilding its documents refuses or
// succeeds without crashing. The input holds the two banks as image_fuzz_input.h reads them.
#include "image_fuzz_input.h"

#include "device/image_inverse.h"

#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    auto banks = gx::fuzz::Image_Banks(data, size);
    if (!banks)
        return 0;
    (void)gx::Rebuild_Configuration(std::move(banks->bank1), std::move(banks->bank2));
    return 0;
}
