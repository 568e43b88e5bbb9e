// Any bytes as a device image: the decoder describes banks of any length and content without
// crashing. The input holds the two banks as image_fuzz_input.h reads them.
#include "image_fuzz_input.h"

#include "device/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const auto banks = gx::fuzz::Image_Banks(data, size);
    if (!banks)
        return 0;
    (void)gx::Describe_Device_Image(banks->bank1, banks->bank2);
    return 0;
}
