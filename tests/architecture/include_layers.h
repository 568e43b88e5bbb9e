#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gx::test {

// The layer table: rows from the top layer down, each row the units that share a layer. A unit
// is a folder of src/ ("params"), a window folder ("params/ui") or one file ("app/main.cpp");
// a file belongs to the longest unit that holds it. Units of one row are peers and never include
// each other; a unit includes only its own files and those of lower rows.
struct LayerTable {
    std::vector<std::vector<std::string>> rows;
};

// Reads the table from the fenced block marked "layers" of a Markdown page. No such block: an
// empty table.
LayerTable Read_Layer_Table(const std::string &markdown);

// What is wrong with the include graph of the tree under src_root: includes that run upwards or
// sideways between peers, files of no unit, units of the table that hold no file, and include
// circles (each once, as "a.h -> b.h -> a.h"). Paths are relative to src_root; only quoted
// includes that name a file of the tree count. Empty: the graph follows the table.
std::vector<std::string> Include_Layer_Faults(const std::filesystem::path &src_root,
                                              const LayerTable &table);

} // namespace gx::test
