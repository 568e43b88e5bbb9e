#pragma once

#include "platform/adapters.h"

#include <string>
#include <string_view>

namespace gx {

// The maker's web site. The host is the one constant to change for another site.
inline constexpr std::string_view kMakerHost = "www.nolvexnet.com";
inline constexpr std::string_view kVersionQueryPath = "home/download/GetversionSW.asp";
inline constexpr std::string_view kVersionQueryAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr int kVersionCheckTimeoutMs = 5000;
inline constexpr int kFirstUpdateCheckMs = 60000;
inline constexpr int kNextUpdateCheckMs = 7200000;

// "http://<host>/home/download/GetversionSW.asp?nomesw=<code>" (host replaceable for tests).
std::string Version_Query_Url(std::string_view host_and_port, std::string_view sw_code);
// The maker's home page with `frompg`, and the download page with the device anchor.
std::string Home_Page_Url(std::string_view sw_code);
std::string Download_Page_Url(std::string_view device_code);

// The version number in a version text ("VER. 1.002" -> 1002, "1.001" -> 1001), or -1: the
// text after the first blank, trimmed; its 1st, 3rd, 4th and 5th characters read as a
// decimal number.
int Conv_Version(std::string_view ver_str);

// Whether the site's answer announces a version newer than `own_version`. An empty answer,
// "VER. 0.000" (in any letter case, with blanks around), or a text that does not convert
// announces nothing.
bool Answer_Announces_Newer(std::string_view answer, std::string_view own_version);

// What one GET of the version query page found out: a newer version, none, or nothing at all
// because the site could not be reached (no network, an HTTP error status, a time-out).
enum class VersionAnswer { Newer, No_Newer, Not_Reached };
VersionAnswer Query_Version(HttpClient &http, std::string_view host_and_port,
                            std::string_view sw_code, std::string_view own_version);

// Check_Version: true only for a newer version; any failure means "no newer version".
bool Check_Version(HttpClient &http, std::string_view host_and_port, std::string_view sw_code,
                   std::string_view own_version);

} // namespace gx
