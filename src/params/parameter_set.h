#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace gx {

// Four octet texts of one IPv4 address, most significant first (key suffixes 1 to 4).
using Octets = std::array<std::string, 4>;

// The communication parameters of one configuration: the 43 values of the parameter document
// `ParGen.xml`. Flags are booleans; every other value is the text as typed (integers are read
// with Lenient_Int only where they are used), so "010" or " 5" survive a load/save unchanged.
// A default-constructed set holds the values of a new configuration.
struct ParameterSet {
    // Ethernet Connection
    std::string Eth_Conn_Device_Name;
    bool Eth_Conn_DHCP_Cable = false;
    bool Eth_Conn_DHCP_WiFi = false; // never read from a document: always false after Load
    bool Eth_Conn_Enable_DNS = false;
    Octets Eth_Conn_Primary_DNS{"8", "8", "8", "8"};
    Octets Eth_Conn_Secondary_DNS{"8", "8", "8", "8"};
    // OPC UA Server
    Octets OPC_UA_Server_IP{"192", "168", "0", "10"};
    Octets OPC_UA_Server_SM{"255", "255", "255", "0"};
    Octets OPC_UA_Server_GAT{"192", "168", "0", "1"};
    bool OPC_UA_Server_EN_GAT = false;
    std::string OPC_UA_Server_Port = "4840";
    // EtherNet/IP
    Octets EtherNetIP_IP{"192", "168", "0", "5"};
    Octets EtherNetIP_SM{"255", "255", "255", "0"};
    Octets EtherNetIP_GAT{"192", "168", "0", "1"};
    bool EtherNetIP_EN_GAT = false;
    std::string EtherNetIP_NB_Input = "496";
    std::string EtherNetIP_NB_Output = "496";
    // NTP
    std::string NTP_Server_URL;
    std::string NTP_Poll_Time; // empty: a new configuration cannot be confirmed without one

    bool operator==(const ParameterSet &) const = default;
};

// The value forms of the document.
enum class ParamForm {
    Text,    // free text
    Integer, // number held as typed
    Octet,   // one octet of an address, held as typed
    Flag,    // "1" / "0"
};

// One element of the parameter document: its key (element name), the control that shows it in
// the parameter window, its form, its default as written in the document, and where it lives
// in the ParameterSet (exactly one of `text` and `flag` is set).
struct ParamField {
    std::string_view key;
    std::string_view control;
    ParamForm form;
    std::string_view default_text;
    std::string ParameterSet::*text_member = nullptr;
    Octets ParameterSet::*octets_member = nullptr;
    int octet = 0; // 0..3 when octets_member is set
    bool ParameterSet::*flag_member = nullptr;
};

inline constexpr std::size_t kParamCount = 43;

// The 43 elements in document order.
const std::array<ParamField, kParamCount> &Param_Fields();

// The field of `key` (exact, case-sensitive), or null.
const ParamField *Find_Param_Field(std::string_view key);

// Access to one value of a set through its field description. Text_Value/Flag_Value return
// null when the field is of the other kind.
std::string *Text_Value(ParameterSet &set, const ParamField &field);
const std::string *Text_Value(const ParameterSet &set, const ParamField &field);
bool *Flag_Value(ParameterSet &set, const ParamField &field);
const bool *Flag_Value(const ParameterSet &set, const ParamField &field);

// The value of a field as the document stores it: flags as "1" / "0", texts as held.
std::string Document_Text(const ParameterSet &set, const ParamField &field);

} // namespace gx
