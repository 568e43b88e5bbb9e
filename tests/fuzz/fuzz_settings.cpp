// Any bytes as a settings document: reading gives settings that write and read back the same.
#include "project/settings.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const gx::Settings settings =
        gx::Read_Settings_Text(std::string(reinterpret_cast<const char *>(data), size));
    if (!(gx::Read_Settings_Text(gx::Settings_Xml(settings)) == settings))
        std::abort();
    return 0;
}
