#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gx {

// What differs between operating systems, behind small interfaces, so that tests can put a
// fake in place of a peer that cannot be had.

// Opens an address in the user's web browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open_Url(const std::string &url) = 0;
};

// One HTTP GET. Returns the body of a successful answer (2xx), nothing on any failure.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::optional<std::string>
    Get(const std::string &url, const std::vector<std::pair<std::string, std::string>> &headers,
        std::chrono::milliseconds timeout) = 0;
};

// Starts a program and reports whether it still runs. The started program is never killed.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Starts `program` with the parameter text; false when it cannot be started.
    virtual bool Start(const std::filesystem::path &program, const std::string &parameter,
                       bool hidden) = 0;
    virtual bool Running() = 0;
    // Waits `ms` milliseconds (the Qt adapter keeps painting, but user input is blocked by
    // the caller while it waits).
    virtual void Pause(int ms) = 0;
};

} // namespace gx
