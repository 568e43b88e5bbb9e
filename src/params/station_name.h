#pragma once

#include <string_view>

namespace gx {

// Whether a PROFINET name of station can stand as a DNS-compatible name: labels separated by
// ".", each 1 to 63 letters, digits or "-", neither starting nor ending with "-"; at most 240
// characters; not of the form n.n.n.n (an IPv4 address) and not "port-nnn..." (reserved for
// port names). Upper-case letters are accepted here: the device description writes the name
// in lower case where the DNS-compatible form is required.
bool Is_Dns_Compatible_Station_Name(std::string_view name);

} // namespace gx
