/*
 * Checks a source tree's include graph against a layer table read from a Markdown page.
 * Read_Layer_Table turns the fenced block into rows of unit names. Include_Layer_Faults gathers
 * every .h and .cpp file under the root and keeps the quoted includes that name another gathered
 * file. It then places each file in its longest unit with Unit_Of and reports upward or sideways
 * includes, files of no unit, units holding no file, and include circles. Files sit in a std::map,
 * so every pass runs in path order and the faults come out in a fixed order.
 */
#include "architecture/include_layers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace gx::test {

namespace fs = std::filesystem;

// Lines before one exactly equal to ```layers are skipped. Rows then end at the next line starting
// with ```, or at the end of the text if the block never closes. Blank lines give no row.
LayerTable Read_Layer_Table(const std::string &markdown) {
    LayerTable table;
    std::istringstream in(markdown);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line == "```layers";
            continue;
        }
        if (line.starts_with("```"))
            break;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;)
            row.push_back(word);
        if (!row.empty())
            table.rows.push_back(std::move(row));
    }
    return table;
}

namespace {

struct UnitPlace {
    std::string unit;
    std::size_t row = 0; // 0: the top row
};

// The unit of a file: the longest unit that is the file itself or a folder holding it.
std::optional<UnitPlace> Unit_Of(const std::string &file, const LayerTable &table) {
    std::optional<UnitPlace> best;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        for (const std::string &unit : table.rows[row]) {
            const bool holds = file == unit || file.starts_with(unit + "/");
            // The "/" stops "app" from holding "application/x.h", and the strict > keeps the first
            // of equal-length matches. Example: app/ui/window.cpp matches app (row 2) and app/ui
            // (row 1); app/ui is longer, so the place is app/ui, row 1.
            if (holds && (!best || unit.size() > best->unit.size()))
                best = UnitPlace{unit, row};
        }
    }
    return best;
}

std::vector<std::string> Quoted_Includes(const fs::path &file) {
    // Only includes in quotes match, with blanks allowed around the #; angle-bracket includes
    // never match. A file that cannot be opened gives no names.
    static const std::regex include_line(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    std::ifstream in(file);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, include_line))
            names.push_back(match[1]);
    }
    return names;
}

} // namespace

std::vector<std::string> Include_Layer_Faults(const fs::path &src_root, const LayerTable &table) {
    std::vector<std::string> faults;
    if (table.rows.empty())
        return {"the layer table is empty"};

    std::map<std::string, std::vector<std::string>>
        includes; // file -> files of the tree it includes
    for (const auto &entry : fs::recursive_directory_iterator(src_root)) {
        const std::string extension = entry.path().extension().string();
        // Keys are relative paths with forward slashes, the form an include names, so an include
        // is looked up exactly as written, relative to src_root.
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            includes[entry.path().lexically_relative(src_root).generic_string()];
    }
    for (auto &[file, targets] : includes) {
        // Includes naming no file of the tree, such as a generated header, are dropped, so every
        // target is itself a key of the map.
        for (const std::string &name : Quoted_Includes(src_root / file))
            if (includes.contains(name))
                targets.push_back(name);
    }

    std::set<std::string> used_units;
    for (const auto &[file, targets] : includes) {
        const auto from = Unit_Of(file, table);
        if (!from) {
            faults.push_back(file + " belongs to no unit of the layer table");
            continue;
        }
        used_units.insert(from->unit);
        for (const std::string &target : targets) {
            const auto to = Unit_Of(target, table);
            // Skipped are targets of no unit (their own file reports them), includes within one
            // unit, and includes of a lower layer, whose row number is larger. An equal row means
            // peers; a smaller one means the includer lies below.
            if (!to || to->unit == from->unit || to->row > from->row)
                continue;
            faults.push_back(file + " includes " + target + ": " + from->unit +
                             (to->row == from->row ? " and " + to->unit + " are peers"
                                                   : " lies below " + to->unit));
        }
    }
    // A unit that no file was placed in is named, including one that longer units shadow for every
    // file under it.
    for (const auto &row : table.rows)
        for (const std::string &unit : row)
            if (!used_units.contains(unit))
                faults.push_back("the layer table names " + unit + ", which holds no file");

    // Circles: a depth-first walk; an include of a file still on the walk closes one.
    enum class Mark { Unseen, OnWalk, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> walk;
    // std::function lets the lambda call itself, and marks[...] yields Unseen on first lookup
    // because it is the first enumerator. A target marked OnWalk is on the current path, so the
    // path from it to here plus the target is reported. Done targets are not searched again, so
    // each closing include is named once.
    std::function<void(const std::string &)> visit = [&](const std::string &file) {
        marks[file] = Mark::OnWalk;
        walk.push_back(file);
        for (const std::string &target : includes[file]) {
            if (marks[target] == Mark::OnWalk) {
                std::string circle;
                for (auto it = std::find(walk.begin(), walk.end(), target); it != walk.end(); ++it)
                    circle += *it + " -> ";
                faults.push_back("include circle: " + circle + target);
            } else if (marks[target] == Mark::Unseen) {
                visit(target);
            }
        }
        walk.pop_back();
        marks[file] = Mark::Done;
    };
    for (const auto &[file, targets] : includes)
        if (marks[file] == Mark::Unseen)
            visit(file);
    return faults;
}

} // namespace gx::test
