#pragma once

#include "common/result.h"
#include "params/parameter_set.h"

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gx {

// The parameter document `ParGen.xml`: root `Par_Gen`, one element per key in document order,
// then the comment "SW_VERSION = <version>".
inline constexpr std::string_view kParGenRootName = "Par_Gen";

// What a reader found at the document's path.
enum class ParGenSource {
    Missing,    // no file: every reader takes its defaults, silently
    Unreadable, // the file exists but cannot be read or is not well-formed XML
    Loaded,     // parsed (a document without a usable root simply holds no values)
};

// The raw values of a parameter document, before any default is applied. For each element
// name among the root's direct children, the first such child decides: its text when it holds a
// single text (possibly empty), nothing when it holds anything else. Readers with fall-backs of
// their own (the device image compiler) read the keys from here; the parameter window uses
// Load_ParGen.
struct ParGenValues {
    ParGenSource source = ParGenSource::Missing;
    std::string error; // why the file could not be read (Unreadable only)
    std::map<std::string, std::optional<std::string>, std::less<>> elements;

    // The text of `key`, or nothing when the key is missing or does not hold a single text.
    std::optional<std::string> value(std::string_view key) const;
    // Flags: exactly "1" is set; anything else, and a missing key, is not.
    bool flag(std::string_view key) const;
    // Numbers: Lenient_Int of the text, `fallback` for a missing key or a text that does not read.
    int integer(std::string_view key, int fallback) const;
};

ParGenValues Read_ParGen_Values(const std::filesystem::path &path);
ParGenValues Parse_ParGen_Values(std::string_view xml_text);

// The 43 values from raw values: each key's text when present, its default otherwise;
// `Eth_Conn_DHCP_WiFi` is never taken from the document; then the keys of older documents
// (`OPC_UA_Server_DNS1`..`4`, `OPC_UA_Server_EN_DNS`) replace the DNS values they name.
// A model other than the build's one also takes the values of its other panels (flags: exactly
// "1" sets; a list index outside the list gives the list's default). A document written by
// another model simply lacks them: the defaults apply.
ParameterSet Parameters_From_Values(const ParGenValues &values,
                                    std::string_view model_code = Build_Model_Code());

// Load for the parameter window. A missing file gives the defaults. A file that exists but
// cannot be read or parsed is a failure carrying the reason; Load_ParGen then gives defaults.
Result<ParameterSet> Read_ParGen(const std::filesystem::path &path,
                                 std::string_view model_code = Build_Model_Code());
ParameterSet Load_ParGen(const std::filesystem::path &path,
                         std::string_view model_code = Build_Model_Code());

// The whole document as written: no declaration, no indentation, the model's elements in
// document order (for the build's model the 43), then every other element of `existing` (the
// document being replaced) as it stands, but the older DNS keys the loader took in; then the
// version comment.
std::string ParGen_Xml(const ParameterSet &set, std::string_view model_code = Build_Model_Code(),
                       const pugi::xml_document *existing = nullptr);

// Replaces the file with the document of `set` (written whole through a temporary file),
// keeping the elements of the file it replaces that the model does not edit. The failure
// message names the path and the system's reason.
Status Save_ParGen(const ParameterSet &set, const std::filesystem::path &path,
                   std::string_view model_code = Build_Model_Code());

} // namespace gx
