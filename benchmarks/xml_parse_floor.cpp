// The floor of `gx114 check`: every XML document of a folder read from disk and parsed by
// pugixml with the options the program reads its documents with, nothing else. The scaling
// benchmark (benchmarks/scaling.sh) prints the check's instructions beside this program's.
// Usage: xml_parse_floor DIR
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xml_parse_floor DIR\n");
        return 2;
    }
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_comments |
                                  pugi::parse_declaration | pugi::parse_pi |
                                  pugi::parse_ws_pcdata_single;
    std::size_t nodes = 0;
    for (const auto &entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        pugi::xml_document doc;
        if (doc.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_auto))
            nodes += static_cast<std::size_t>(
                std::distance(doc.first_child().begin(), doc.first_child().end()));
    }
    std::printf("%zu top-level elements\n", nodes);
    return 0;
}
