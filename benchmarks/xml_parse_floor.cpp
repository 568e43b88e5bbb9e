// The floor that `gx114 check` and `gx114 table import` are compared with: XML documents read
// from disk and parsed by pugixml's own `load_file` with the options the program reads its
// documents with, nothing else (the cheapest way a careful program could do the same work).
// Given a folder it parses every .xml document in it, given a file that one
// (benchmarks/performance_report.py prints the commands beside it). The parse is its own
// function so that callgrind can count it alone (--toggle-collect=Parse_Document*).
// Usage: xml_parse_floor DIR | FILE.xml
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <iterator>

namespace {

__attribute__((noinline)) std::size_t Parse_Document(const std::filesystem::path &path) {
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_comments |
                                  pugi::parse_declaration | pugi::parse_pi |
                                  pugi::parse_ws_pcdata_single;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str(), kOptions, pugi::encoding_auto))
        return 0;
    return static_cast<std::size_t>(
        std::distance(doc.first_child().begin(), doc.first_child().end()));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xml_parse_floor DIR | FILE.xml\n");
        return 2;
    }
    const std::filesystem::path target = argv[1];
    std::size_t nodes = 0;
    if (!std::filesystem::is_directory(target)) {
        nodes = Parse_Document(target);
    } else {
        for (const auto &entry : std::filesystem::directory_iterator(target))
            if (entry.path().extension() == ".xml")
                nodes += Parse_Document(entry.path());
    }
    std::printf("%zu top-level elements\n", nodes);
    return 0;
}
