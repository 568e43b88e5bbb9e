// The floor of the table import measurement: a plain pugixml parse of one document, as
// benchmarks/table_import_scaling.sh compares `gx114 table import` with it. The parse is its
// own function so that callgrind can count it alone (--toggle-collect=Parse_Document*).
#include <pugixml.hpp>

#include <cstdio>

namespace {

__attribute__((noinline)) bool Parse_Document(const char *path) {
    pugi::xml_document doc;
    return doc.load_file(path);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: xml_parse_floor FILE.xml\n", stderr);
        return 2;
    }
    return Parse_Document(argv[1]) ? 0 : 1;
}
