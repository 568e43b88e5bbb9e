/*
 * Describes each of the build model's 43 document values in one table. Each entry holds a key, a
 * window control, a form, a default text, and a member pointer into ParameterSet for its text,
 * octet or flag storage. The accessors resolve a field to that storage, so loading, saving and
 * checking go through the table instead of naming members. Keys outside the table live in the
 * set's family map. A key's panel follows from its prefix. Model_Document_Keys joins table fields
 * with the panel designs of the other panels.
 */
#include "params/parameter_set.h"

namespace gx {

namespace {

using PS = ParameterSet;

// Only the text member is set, so Text_Value returns this string and Flag_Value returns null.
constexpr ParamField Text_Field(std::string_view key, std::string_view control, ParamForm form,
                                std::string_view def, std::string PS::*member) {
    return ParamField{key, control, form, def, member, nullptr, 0, nullptr};
}

constexpr ParamField Flag_Field(std::string_view key, std::string_view control, bool PS::*member) {
    // A flag has a default of "0" and no text storage. Text_Value returns null for it, and
    // Document_Text writes "1" or "0".
    return ParamField{key, control, ParamForm::Flag, "0", nullptr, nullptr, 0, member};
}

constexpr ParamField Octet_Field(std::string_view key, std::string_view control,
                                 std::string_view def, Octets PS::*member, int octet) {
    // octet selects one of the four strings of the Octets member; the key ending in "1" uses
    // element 0.
    return ParamField{key, control, ParamForm::Octet, def, nullptr, member, octet, nullptr};
}

// Expands to the four fields of one address: keys and controls are a stem plus 1..4.
#define GX_OCTETS(key, control, member, d1, d2, d3, d4)                                            \
    Octet_Field(key "1", control "1", d1, &PS::member, 0),                                         \
        Octet_Field(key "2", control "2", d2, &PS::member, 1),                                     \
        Octet_Field(key "3", control "3", d3, &PS::member, 2),                                     \
        Octet_Field(key "4", control "4", d4, &PS::member, 3)

// Table order is document order within a panel. GX_OCTETS joins literals, so the
// "OPC_UA_Server_IP" entry yields OPC_UA_Server_IP1..4 with defaults 192, 168, 0 and 10.
constexpr std::array<ParamField, kParamCount> kFields = {
    Text_Field("Eth_Conn_Device_Name", "E_EthConn_Device_Name", ParamForm::Text, "",
               &PS::Eth_Conn_Device_Name),
    Flag_Field("Eth_Conn_DHCP_Cable", "CB_EthConn_En_DHCP_Cable", &PS::Eth_Conn_DHCP_Cable),
    Flag_Field("Eth_Conn_DHCP_WiFi", "CB_EthConn_En_DHCP_WiFi", &PS::Eth_Conn_DHCP_WiFi),
    Flag_Field("Eth_Conn_Enable_DNS", "CB_EthConn_Enable_DNS", &PS::Eth_Conn_Enable_DNS),
    GX_OCTETS("Eth_Conn_Primary_DNS", "E_EthConn_Pri_DNS_IP", Eth_Conn_Primary_DNS, "8", "8", "8",
              "8"),
    GX_OCTETS("Eth_Conn_Secondary_DNS", "E_EthConn_Sec_DNS_IP", Eth_Conn_Secondary_DNS, "8", "8",
              "8", "8"),
    GX_OCTETS("OPC_UA_Server_IP", "E_OPC_UA_Server_IP", OPC_UA_Server_IP, "192", "168", "0", "10"),
    GX_OCTETS("OPC_UA_Server_SM", "E_OPC_UA_Server_SM", OPC_UA_Server_SM, "255", "255", "255", "0"),
    GX_OCTETS("OPC_UA_Server_GAT", "E_OPC_UA_Server_GAT", OPC_UA_Server_GAT, "192", "168", "0",
              "1"),
    Flag_Field("OPC_UA_Server_EN_GAT", "CB_OPC_UA_Server_En_GAT", &PS::OPC_UA_Server_EN_GAT),
    Text_Field("OPC_UA_Server_Port", "E_OPC_UA_Server_Port", ParamForm::Integer, "4840",
               &PS::OPC_UA_Server_Port),
    GX_OCTETS("EtherNetIP_IP", "E_EtherNetIP_IP", EtherNetIP_IP, "192", "168", "0", "5"),
    GX_OCTETS("EtherNetIP_SM", "E_EtherNetIP_SM", EtherNetIP_SM, "255", "255", "255", "0"),
    GX_OCTETS("EtherNetIP_GAT", "E_EtherNetIP_GAT", EtherNetIP_GAT, "192", "168", "0", "1"),
    Flag_Field("EtherNetIP_EN_GAT", "CB_EtherNetIP_GAT", &PS::EtherNetIP_EN_GAT),
    Text_Field("EtherNetIP_NB_Input", "E_EtherNetIP_NByte_In", ParamForm::Integer, "496",
               &PS::EtherNetIP_NB_Input),
    Text_Field("EtherNetIP_NB_Output", "E_EtherNetIP_NByte_Out", ParamForm::Integer, "496",
               &PS::EtherNetIP_NB_Output),
    Text_Field("NTP_Server_URL", "E_NTP_Server_URL", ParamForm::Text, "", &PS::NTP_Server_URL),
    Text_Field("NTP_Poll_Time", "E_NTP_Poll_Time", ParamForm::Integer, "", &PS::NTP_Poll_Time),
};

#undef GX_OCTETS

} // namespace

const std::array<ParamField, kParamCount> &Param_Fields() {
    return kFields;
}

// This is a linear search. A null result means a family key, and Value_Of and Set_Value route
// those to the family map.
const ParamField *Find_Param_Field(std::string_view key) {
    for (const ParamField &field : kFields) {
        if (field.key == key)
            return &field;
    }
    return nullptr;
}

std::string *Text_Value(ParameterSet &set, const ParamField &field) {
    // Each constructor above sets only one member pointer, so a text field resolves to its string,
    // an octet field to one element, and a flag to null.
    if (field.text_member != nullptr)
        return &(set.*field.text_member);
    // For example, OPC_UA_Server_IP3 has octet 2 and reads element 2 of OPC_UA_Server_IP.
    if (field.octets_member != nullptr)
        return &(set.*field.octets_member)[static_cast<std::size_t>(field.octet)];
    return nullptr;
}

const std::string *Text_Value(const ParameterSet &set, const ParamField &field) {
    // The const overload reuses the non-const lookup and hands back only a pointer to const.
    return Text_Value(const_cast<ParameterSet &>(set), field);
}

bool *Flag_Value(ParameterSet &set, const ParamField &field) {
    return field.flag_member != nullptr ? &(set.*field.flag_member) : nullptr;
}

const bool *Flag_Value(const ParameterSet &set, const ParamField &field) {
    return Flag_Value(const_cast<ParameterSet &>(set), field);
}

PanelId Param_Field_Panel(const ParamField &field) {
    // Any key without one of the three prefixes falls to NTP. In this table those are
    // NTP_Server_URL and NTP_Poll_Time.
    if (field.key.starts_with("Eth_Conn_"))
        return PanelId::Ethernet_Connection;
    if (field.key.starts_with("OPC_UA_Server_"))
        return PanelId::OPC_UA_Server;
    if (field.key.starts_with("EtherNetIP_"))
        return PanelId::EtherNetIP;
    return PanelId::NTP;
}

bool Is_Build_Model_Panel(PanelId panel) {
    // These four panels are the ones described by the table. Every other panel comes from
    // Panel_Design rows, and its values are held in the family map.
    return panel == PanelId::Ethernet_Connection || panel == PanelId::OPC_UA_Server ||
           panel == PanelId::EtherNetIP || panel == PanelId::NTP;
}

std::vector<RowValue> Model_Document_Keys(std::string_view model_code) {
    std::vector<RowValue> keys;
    // Keys come panel by panel in Model_Panels order. A table panel adds its fields in table order
    // with their defaults, e.g. OPC_UA_Server adds 14 keys, OPC_UA_Server_IP1 through
    // OPC_UA_Server_Port.
    for (PanelId panel : Model_Panels(model_code)) {
        if (Is_Build_Model_Panel(panel)) {
            for (const ParamField &field : kFields) {
                if (Param_Field_Panel(field) == panel)
                    keys.push_back({std::string(field.key), std::string(field.default_text)});
            }
            continue;
        }
        // A family panel without a design adds no keys.
        if (const PanelDesign *design = Panel_Design(panel)) {
            for (const PanelRow &row : design->rows) {
                for (RowValue &value : Row_Values(row))
                    keys.push_back(std::move(value));
            }
        }
    }
    return keys;
}

std::optional<std::string> Value_Of(const ParameterSet &set, std::string_view key) {
    // A table key always yields a text, with flags given as "1" or "0". A family key missing from
    // the map yields nothing, and ParGen_Xml then writes that key's default.
    if (const ParamField *field = Find_Param_Field(key))
        return Document_Text(set, *field);
    const auto found = set.family.find(key);
    if (found == set.family.end())
        return std::nullopt;
    return found->second;
}

void Set_Value(ParameterSet &set, std::string_view key, const std::string &text) {
    if (const ParamField *field = Find_Param_Field(key)) {
        // Only an exact "1" sets the flag; "true" or "01" clears it.
        if (bool *flag = Flag_Value(set, *field))
            *flag = text == "1";
        else if (std::string *held = Text_Value(set, *field))
            *held = text;
        return;
    }
    // Any key outside the table is stored in the family map, and its entry is created if absent.
    set.family[std::string(key)] = text;
}

std::string Document_Text(const ParameterSet &set, const ParamField &field) {
    if (const bool *flag = Flag_Value(set, field))
        return *flag ? "1" : "0";
    // A field with neither a flag nor a text member would read as empty.
    const std::string *text = Text_Value(set, field);
    return text != nullptr ? *text : std::string();
}

} // namespace gx
