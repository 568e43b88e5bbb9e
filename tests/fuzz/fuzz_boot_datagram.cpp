// Any bytes as a datagram of the boot protocol: the parser accepts exactly what the encoder
// writes, so an accepted datagram encodes back to the same bytes, and whatever is built from
// the input decodes back to the same packet.
#include "uploader/protocol.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    if (const auto packet = gx::boot::Decode(bytes)) {
        if (gx::boot::Encode(*packet) != bytes)
            std::abort();
    }
    gx::boot::Packet built;
    if (size >= 10) {
        built.command = data[0];
        built.status = data[1];
        built.session = gx::Read_U32(bytes, 2);
        built.sequence = gx::Read_U32(bytes, 6);
        built.data = bytes.substr(10, gx::boot::kMaxData);
    }
    const auto back = gx::boot::Decode(gx::boot::Encode(built));
    if (!back || back->command != built.command || back->status != built.status ||
        back->session != built.session || back->sequence != built.sequence ||
        back->data != built.data)
        std::abort();
    (void)gx::boot::Identity_Model(bytes);
    return 0;
}
