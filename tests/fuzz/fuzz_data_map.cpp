// Any bytes as the documents of a configuration folder, mapped and drawn. The input is a list of
// documents separated by zero bytes; the first byte of each picks which project document it is.
// Whatever the documents hold, the map is built, laid out and written as SVG, every span is
// drawn with at most three rectangles (a first partial row, the whole rows between, a last
// partial row) and no band draws bytes beyond the largest data array.
#include "app/data_map.h"
#include "app/data_map_picture.h"
#include "project/project_files.h"
#include "text/text_table.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

fs::path Conf_Folder() {
    static const fs::path dir = Fuzz_Scratch_Folder("gx_fuzz_data_map");
    return dir;
}

void Write_Documents(std::string_view input) {
    for (const std::string_view name : gx::kProjectFileNames)
        fs::remove(Conf_Folder() / name);
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        const std::string_view record = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
        if (record.empty())
            continue;
        const std::size_t file = static_cast<unsigned char>(record[0]) % gx::kProjectFileCount;
        std::ofstream(Conf_Folder() / gx::kProjectFileNames[file],
                      std::ios::binary | std::ios::trunc)
            << record.substr(1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    Fill_Default_Texts_Once();
    Write_Documents(std::string_view(reinterpret_cast<const char *>(data), size));
    const gx::DataMap map = gx::Build_Data_Map(Conf_Folder());
    const gx::MapPicture picture = gx::Lay_Out_Map(map);
    for (const gx::MapShape &shape : picture.shapes)
        if (shape.rects.size() > 3)
            std::abort();
    for (const gx::MapBand &band : picture.bands)
        if (band.bytes > gx::kLargestDataArray)
            std::abort();
    (void)gx::Map_Svg(map, picture);
    (void)gx::Span_At(picture, picture.width / 2, picture.height / 2);
    return 0;
}
