// Any bytes as a language file: decoding and every line rule must neither crash nor leave the
// table anything but 4200 entries.
#include "common/utf8.h"
#include "text/text_table.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    static gx::TextTable table;
    table.Fill_Default_Texts();
    table.Apply_Lng_Text(gx::Decode_Text_File(std::string(reinterpret_cast<const char *>(data), size)));
    if (table.size() != gx::TextTable::kSize)
        std::abort();
    return 0;
}
