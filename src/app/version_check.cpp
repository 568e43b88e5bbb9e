/*
 * Builds the maker site's version-query, home and download URLs, and turns a version text into a
 * comparable number. Query_Version performs one GET of the query URL and compares the answer with
 * the program's own version. Check_Version reduces that three-way result to a yes/no.
 */
#include "app/version_check.h"

#include "common/text_util.h"

#include <chrono>

namespace gx {

std::string Version_Query_Url(std::string_view host_and_port, std::string_view sw_code) {
    return "http://" + std::string(host_and_port) + "/" + std::string(kVersionQueryPath) +
           "?nomesw=" + std::string(sw_code);
}

std::string Home_Page_Url(std::string_view sw_code) {
    return "http://" + std::string(kMakerHost) + "/HOME/default.asp?frompg=" + std::string(sw_code);
}

std::string Download_Page_Url(std::string_view device_code) {
    return "http://" + std::string(kMakerHost) + "/Home/download/download.asp#" +
           std::string(device_code);
}

int Conv_Version(std::string_view ver_str) {
    const std::size_t blank = ver_str.find(' ');
    // A text with no blank is read as a whole.
    const std::string rest = Trim(blank == std::string_view::npos ? ver_str : ver_str.substr(blank + 1));
    // Five characters are the least that the fixed positions 0, 2, 3 and 4 need. "2.10" has only
    // four, so it gives −1.
    if (rest.size() < 5)
        return -1;
    // The character at position 1, the point, is skipped. "1.0a2" gives −1 at the 'a'.
    const std::string digits{rest[0], rest[2], rest[3], rest[4]};
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool Answer_Announces_Newer(std::string_view answer, std::string_view own_version) {
    const std::string normalized = Trim(To_Upper_Ascii(answer));
    if (normalized.empty() || normalized == "VER. 0.000")
        return false;
    const int mine = Conv_Version(own_version);
    // Only trimming is needed here because digits have no letter case.
    const int theirs = Conv_Version(Trim(answer));
    // The comparison is strict, so the same version is not newer. If either text fails to convert,
    // the answer counts as nothing newer.
    return mine != -1 && theirs != -1 && mine < theirs;
}

VersionAnswer Query_Version(HttpClient &http, std::string_view host_and_port,
                            std::string_view sw_code, std::string_view own_version) {
    const auto answer = http.Get(Version_Query_Url(host_and_port, sw_code),
                                 {{"Accept", std::string(kVersionQueryAccept)}},
                                 std::chrono::milliseconds(kVersionCheckTimeoutMs));
    // An empty result from the client, such as no network or a time-out, is kept apart from a real
    // "no newer" answer.
    if (!answer)
        return VersionAnswer::Not_Reached;
    return Answer_Announces_Newer(*answer, own_version) ? VersionAnswer::Newer
                                                        : VersionAnswer::No_Newer;
}

bool Check_Version(HttpClient &http, std::string_view host_and_port, std::string_view sw_code,
                   std::string_view own_version) {
    // Not_Reached and No_Newer both come back as false.
    return Query_Version(http, host_and_port, sw_code, own_version) == VersionAnswer::Newer;
}

} // namespace gx
