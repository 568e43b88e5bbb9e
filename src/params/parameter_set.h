#pragma once

#include "params/panel_design.h"
#include "params/panels.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The NTP poll time (seconds) the device image holds for a parameter document without one: a
// document written before the key existed, or by hand. The window still asks a new
// configuration for a value of its own.
inline constexpr int kCompiledNtpPollTime = 1000;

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

    // Values of the panels of the family's other models, by document key: flags "1" / "0",
    // lists the index of the chosen item, everything else as typed. Empty for the build's
    // model, whose document holds none of them.
    std::map<std::string, std::string, std::less<>> family;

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

// The panel of the parameter window that shows a field of the 43 (Ethernet Connection,
// OPC UA Server, EtherNet/IP or NTP).
PanelId Param_Field_Panel(const ParamField &field);

// Whether a panel's values are the fields of the 43 (the panels of the build's model) rather
// than `ParameterSet::family` values.
bool Is_Build_Model_Panel(PanelId panel);

// The document keys of a model in document order, each with the value a new configuration
// has: the fields of the 43 that its panels show, then, panel by panel, the values of its other
// panels.
std::vector<RowValue> Model_Document_Keys(std::string_view model_code);

// Any value of a set by document key: fields of the 43 as the document stores them, family
// values as held; nothing for a key the set does not hold.
std::optional<std::string> Value_Of(const ParameterSet &set, std::string_view key);
// Stores a value by document key: a field of the 43 (flags: exactly "1" sets) or else a family
// value.
void Set_Value(ParameterSet &set, std::string_view key, const std::string &text);

} // namespace gx
