#pragma once

#include "platform/adapters.h"
#include "platform/echo_client.h"

namespace gx {

// The adapters the windows use; the program entry gives the real ones, tests give fakes.
// Non-owning pointers.
struct Platform {
    UrlOpener *url_opener = nullptr;
    HttpClient *http = nullptr;
    ProcessRunner *process = nullptr;
    EchoClient *echo = nullptr;
};

} // namespace gx
