#pragma once

#include "project/project_files.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gx {

// What an editor may read besides its own document when its window opens: the paths of the
// configuration's documents and the values of its parameter document (a table sized by a
// channel count, a key column chosen by a bus type, a limit set by the parameters).
// The parameter document is read once, on first use.
class ProjectContext {
public:
    // `conf_dir` is the configuration folder; empty gives no documents at all.
    explicit ProjectContext(std::filesystem::path conf_dir);
    ~ProjectContext();
    ProjectContext(const ProjectContext &) = delete;
    ProjectContext &operator=(const ProjectContext &) = delete;

    const std::filesystem::path &Conf_Dir() const { return m_conf_dir; }
    std::filesystem::path Path(ProjectFile file) const;

    // True when the parameter document exists and reads as XML.
    bool Has_Parameters() const;
    // Why the parameter document could not be read (its path and the system's reason) when a
    // file of that name exists but is unreadable, malformed or no file at all; nothing when it
    // was read, is missing, or has not been asked for. A reader that asked must not go on with
    // defaults as if the document were missing.
    const std::optional<std::string> &Parameters_Failure() const { return m_failure; }
    // The text of the parameter `key` (a child element of the document's first node), or
    // nothing when the document, the value or a single text of it is missing.
    std::optional<std::string> Parameter(std::string_view key) const;
    // The parameter read as a number (lenient reading); `fallback` when it is missing or not
    // a number.
    int Parameter_Int(std::string_view key, int fallback) const;

private:
    const pugi::xml_document *Parameters() const;

    std::filesystem::path m_conf_dir;
    mutable bool m_loaded = false;
    mutable std::unique_ptr<pugi::xml_document> m_parameters;
    mutable std::optional<std::string> m_failure;
};

} // namespace gx
