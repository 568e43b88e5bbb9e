#pragma once

#include "platform/adapters.h"

#include <string>
#include <vector>

namespace gx::test {

// Records the addresses it was asked to open instead of starting a browser.
class FakeUrlOpener : public UrlOpener {
public:
    void Open_Url(const std::string &url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// Answers every GET with a fixed result and records the requests.
class FakeHttpClient : public HttpClient {
public:
    std::optional<std::string>
    Get(const std::string &url, const std::vector<std::pair<std::string, std::string>> &,
        std::chrono::milliseconds) override {
        urls.push_back(url);
        return answer;
    }
    std::optional<std::string> answer;
    std::vector<std::string> urls;
};

// A program that "runs" for a given number of polls; no real process is started.
class FakeProcessRunner : public ProcessRunner {
public:
    bool Start(const std::filesystem::path &program, const std::string &parameter,
               bool hidden) override {
        started_program = program;
        started_parameter = parameter;
        started_hidden = hidden;
        return can_start;
    }
    bool Running() override { return polls++ < running_polls; }
    void Pause(int ms) override { paused_ms += ms; }

    bool can_start = true;
    int running_polls = 0;
    int polls = 0;
    long long paused_ms = 0;
    std::filesystem::path started_program;
    std::string started_parameter;
    bool started_hidden = false;
};

} // namespace gx::test
