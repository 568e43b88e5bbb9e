#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// Message templates of the MQTT topic table: free text in which keywords stand between two
// "$" signs, as in the ready-made template "$VALUE$".

// The editor's working mode (the only one this configurator uses) and the two tables that
// ask for a template.
inline constexpr int kMqttWorkingMode = 1;
inline constexpr int kTemplatePublish = 0;
inline constexpr int kTemplateSubscribe = 1;

struct TemplateKeyword {
    std::string keyword;  // without the "$" signs
    int description = -1; // text-table number of its description
};

// The keywords a template may use in a working mode and table (Laod_Keywords).
std::vector<TemplateKeyword> Template_Keywords(int mode, int table);

// True when the template, trimmed, holds an odd number of "$" signs.
bool Error_In_Topic_Template(std::string_view text);

// The first "$...$" of the template whose keyword is not one of `keywords`, with its "$"
// signs, or nothing when every keyword is known. Only meaningful for a template whose "$"
// signs pair up.
std::optional<std::string> Unknown_Template_Keyword(std::string_view text,
                                                    const std::vector<TemplateKeyword> &keywords);

} // namespace gx
