#pragma once

#include "platform/adapters.h"

namespace gx {

// Opens addresses with the desktop's browser (QDesktopServices).
class QtUrlOpener : public UrlOpener {
public:
    void Open_Url(const std::string &url) override;
};

// A plain HTTP/1.0 GET over a TCP socket: one request, the answer read until the server
// closes the connection. The event loop keeps running while it waits (user input excluded),
// so windows repaint; the host name is looked up before that, blocking.
class QtHttpClient : public HttpClient {
public:
    std::optional<std::string>
    Get(const std::string &url, const std::vector<std::pair<std::string, std::string>> &headers,
        std::chrono::milliseconds timeout) override;
};

// Starts a detached process (it outlives the wait and the configurator) and polls it.
class QtProcessRunner : public ProcessRunner {
public:
    bool Start(const std::filesystem::path &program, const std::string &parameter,
               bool hidden) override;
    bool Running() override;
    void Pause(int ms) override;

private:
    long long m_pid = 0;
};

} // namespace gx
