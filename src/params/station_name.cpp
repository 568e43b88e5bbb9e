/*
 * Checks a PROFINET name of station against the DNS-compatible form. It splits the name at each
 * "." into labels, checks every label's length and characters, and then refuses two shapes: four
 * labels of digits only, and a first label that names a port.
 */
#include "params/station_name.h"

#include <vector>

namespace gx {

namespace {

bool Is_Letter_Or_Digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool Is_Digits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Splits at every ".", keeping empty labels: "a..b" gives "a", "", "b", and "a." ends with "". The
// empty labels then fail Is_Valid_Label. A name without a dot gives one label, because substr with
// npos takes the rest of the text.
std::vector<std::string_view> Labels(std::string_view name) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        labels.push_back(name.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos)
            return labels;
        start = dot + 1;
    }
}

bool Is_Valid_Label(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    for (char c : label) {
        if (!Is_Letter_Or_Digit(c) && c != '-')
            return false;
    }
    return true;
}

bool Is_Port_Name(std::string_view label) {
    // "port-xyz" and "port-xyz-abcde" with digits name the ports of a device.
    if (label.size() < 8 || (label.substr(0, 5) != "port-" && label.substr(0, 5) != "PORT-"))
        return false;
    const std::string_view rest = label.substr(5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos)
        return rest.size() == 3 && Is_Digits(rest);
    // "port-123-45678" passes: rest is "123-45678", the dash is at 3, and the size is 9 with five
    // digits after it.
    return dash == 3 && Is_Digits(rest.substr(0, 3)) && rest.size() == 9 &&
           Is_Digits(rest.substr(4));
}

} // namespace

bool Is_Dns_Compatible_Station_Name(std::string_view name) {
    if (name.empty() || name.size() > 240)
        return false;
    const std::vector<std::string_view> labels = Labels(name);
    for (std::string_view label : labels) {
        if (!Is_Valid_Label(label))
            return false;
    }
    if (labels.size() == 4) {
        bool address = true;
        for (std::string_view label : labels)
            address = address && Is_Digits(label);
        if (address)
            return false;
    }
    // Only the first label is tested. "node.port-123" is accepted, while "port-123.node" is
    // refused.
    return !Is_Port_Name(labels.front());
}

} // namespace gx
