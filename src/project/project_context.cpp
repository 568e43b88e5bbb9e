/*
 * Maps each project document to its path under the configuration folder and reads the parameter
 * document on first demand, keeping either the parsed document or the failure text. Every later
 * query reuses that one outcome.
 */
#include "project/project_context.h"

#include "common/lenient_int.h"
#include "common/xml_doc.h"

#include <utility>

namespace gx {

ProjectContext::ProjectContext(std::filesystem::path conf_dir) : m_conf_dir(std::move(conf_dir)) {}

ProjectContext::~ProjectContext() = default;

std::filesystem::path ProjectContext::Path(ProjectFile file) const {
    // An empty folder yields an empty path, which Parameters takes as no document at all.
    if (m_conf_dir.empty())
        return {};
    return m_conf_dir / Project_File_Name(file);
}

const pugi::xml_document *ProjectContext::Parameters() const {
    // The flag is set before any reading, so a missing or failing document is never retried; after
    // a failure m_parameters stays null and Has_Parameters answers false.
    if (!m_loaded) {
        m_loaded = true;
        const std::filesystem::path path = Path(ProjectFile::ParGen);
        if (!path.empty()) {
            auto doc = Load_Xml_File_If_Present(path);
            if (!doc)
                m_failure = doc.error();
            else
                m_parameters = std::move(*doc);
        }
    }
    return m_parameters.get();
}

bool ProjectContext::Has_Parameters() const {
    return Parameters() != nullptr;
}

std::optional<std::string> ProjectContext::Parameter(std::string_view key) const {
    const pugi::xml_document *doc = Parameters();
    if (doc == nullptr)
        return std::nullopt;
    return Child_Text(Document_Root(*doc), key);
}

int ProjectContext::Parameter_Int(std::string_view key, int fallback) const {
    const std::optional<std::string> text = Parameter(key);
    return text ? Lenient_Int(*text, fallback) : fallback;
}

} // namespace gx
