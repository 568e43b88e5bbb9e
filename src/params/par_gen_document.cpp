#include "params/par_gen_document.h"

#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/xml_doc.h"
#include "project/model_profile.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

namespace gx {

namespace {

ParGenValues Values_From_Document(const pugi::xml_document &doc) {
    ParGenValues values;
    values.source = ParGenSource::Loaded;
    const pugi::xml_node root = Document_Root(doc);
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // emplace keeps the first child of each name: later namesakes are ignored.
        values.elements.emplace(child.name(), Element_Text(child));
    }
    return values;
}

// The keys of older documents that the loader takes into today's DNS values: a save writes
// today's keys instead of them.
constexpr std::array<std::string_view, 5> kOlderDnsKeys = {
    "OPC_UA_Server_DNS1", "OPC_UA_Server_DNS2", "OPC_UA_Server_DNS3", "OPC_UA_Server_DNS4",
    "OPC_UA_Server_EN_DNS"};

ParGenValues Unreadable(std::string error) {
    ParGenValues values;
    values.source = ParGenSource::Unreadable;
    values.error = std::move(error);
    return values;
}

} // namespace

std::optional<std::string> ParGenValues::value(std::string_view key) const {
    const auto found = elements.find(key);
    if (found == elements.end())
        return std::nullopt;
    return found->second;
}

bool ParGenValues::flag(std::string_view key) const {
    const auto text = value(key);
    return text.has_value() && *text == "1";
}

int ParGenValues::integer(std::string_view key, int fallback) const {
    const auto text = value(key);
    return text.has_value() ? Lenient_Int(*text, fallback) : fallback;
}

ParGenValues Parse_ParGen_Values(std::string_view xml_text) {
    auto doc = Load_Xml_Text(xml_text);
    if (!doc)
        return Unreadable(doc.error());
    return Values_From_Document(**doc);
}

ParGenValues Read_ParGen_Values(const std::filesystem::path &path) {
    if (path.empty())
        return ParGenValues{};
    auto bytes = Read_File_If_Present(path);
    if (!bytes)
        return Unreadable(bytes.error());
    if (!*bytes)
        return ParGenValues{};
    ParGenValues values = Parse_ParGen_Values(**bytes);
    if (values.source == ParGenSource::Unreadable)
        values.error = Path_Text(path) + ": " + values.error;
    return values;
}

namespace {

// The stored value of one family key: flags "1"/"0", lists and texts as stored (an index
// outside its list stays, so that the check names it rather than a default taking its place).
std::string Family_Value(const PanelRow &row, const RowValue &key, const std::string &text) {
    const bool is_flag = key.key == row.check_key ||
                         std::any_of(row.group.begin(), row.group.end(),
                                     [&key](const GroupCheck &box) { return box.key == key.key; });
    if (is_flag)
        return text == "1" ? "1" : "0";
    return text;
}

void Load_Family_Values(const ParGenValues &values, std::string_view model_code,
                        ParameterSet &set) {
    for (PanelId panel : Model_Panels(model_code)) {
        if (Is_Build_Model_Panel(panel))
            continue;
        const PanelDesign *design = Panel_Design(panel);
        if (design == nullptr)
            continue;
        for (const PanelRow &row : design->rows) {
            for (const RowValue &key : Row_Values(row)) {
                const auto text = values.value(key.key);
                set.family[key.key] =
                    text.has_value() ? Family_Value(row, key, *text) : key.default_text;
            }
        }
    }
}

} // namespace

ParameterSet Parameters_From_Values(const ParGenValues &values, std::string_view model_code) {
    ParameterSet set;
    Load_Family_Values(values, model_code, set);
    for (const ParamField &field : Param_Fields()) {
        if (field.key == "Eth_Conn_DHCP_WiFi")
            continue; // the Wi-Fi DHCP box is never loaded
        const auto text = values.value(field.key);
        if (!text.has_value())
            continue; // the default stays
        if (bool *flag = Flag_Value(set, field))
            *flag = *text == "1";
        else if (std::string *held = Text_Value(set, field))
            *held = *text;
    }
    // Older documents kept the DNS on the OPC UA Server side (kOlderDnsKeys).
    for (std::size_t k = 0; k < 4; ++k) {
        const auto old = values.value(kOlderDnsKeys[k]);
        if (old.has_value())
            set.Eth_Conn_Primary_DNS[k] = *old;
    }
    if (const auto old = values.value(kOlderDnsKeys[4]))
        set.Eth_Conn_Enable_DNS = *old == "1";
    return set;
}

Result<ParameterSet> Read_ParGen(const std::filesystem::path &path, std::string_view model_code) {
    const ParGenValues values = Read_ParGen_Values(path);
    if (values.source == ParGenSource::Unreadable)
        return Failure{values.error};
    return Parameters_From_Values(values, model_code);
}

ParameterSet Load_ParGen(const std::filesystem::path &path, std::string_view model_code) {
    auto read = Read_ParGen(path, model_code);
    return read ? *read : Parameters_From_Values(ParGenValues{}, model_code);
}

std::string ParGen_Xml(const ParameterSet &set, std::string_view model_code,
                       const pugi::xml_document *existing) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(std::string(kParGenRootName).c_str());
    Append_Version_Comment(doc, kModelProfile.sw_version);
    std::set<std::string, std::less<>> written;
    for (const RowValue &key : Model_Document_Keys(model_code)) {
        const auto value = Value_Of(set, key.key);
        Append_Text_Element(root, key.key, value.has_value() ? *value : key.default_text);
        written.insert(key.key);
    }
    // What the running model does not edit stays as it stands (another model of the family
    // opened this configuration, or a newer program wrote keys this one does not know): a
    // save never drops it. The older DNS keys are the exception: their values are in today's.
    if (existing != nullptr) {
        for (pugi::xml_node child = Document_Root(*existing).first_child(); child;
             child = child.next_sibling()) {
            if (child.type() != pugi::node_element || written.contains(child.name()) ||
                std::find(kOlderDnsKeys.begin(), kOlderDnsKeys.end(), child.name()) !=
                    kOlderDnsKeys.end())
                continue;
            root.append_copy(child);
        }
    }
    return Xml_To_String(doc);
}

Status Save_ParGen(const ParameterSet &set, const std::filesystem::path &path,
                   std::string_view model_code) {
    if (path.empty())
        return Failure{"Cannot write the parameter document: no configuration is open"};
    // A document that cannot be read keeps nothing: the window asked before replacing it.
    const auto existing = Load_Xml_File_If_Present(path);
    const pugi::xml_document *kept = existing && *existing ? existing->get() : nullptr;
    return Write_File_Atomic(path, ParGen_Xml(set, model_code, kept), path.parent_path());
}

} // namespace gx
