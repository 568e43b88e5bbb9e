#pragma once

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace gx::sim {

// The simulator's OPC UA side: the variables of the variable area it holds, served to OPC UA
// clients by the server program of tools/opcua-server (run by node) on 127.0.0.1.

// The NodeSet2 document of a variable area: each variable with the data type of its type code,
// its access (option bit 0), its length and its name as the device holds them. A variable whose
// code is no type of the gateway cannot be served: it is left out and named in `left_out`. A
// damaged area is a failure.
struct ServedVariables {
    std::string nodeset;
    std::vector<std::string> left_out;
};
Result<ServedVariables> Served_Variables(std::string_view bank2);

// The file names in the memory folder: the NodeSet2 file served, and the file the server
// program writes its endpoint address into once it listens (removed while it starts).
inline constexpr std::string_view kServedNodeSetFile = "opcua-nodeset.xml";
inline constexpr std::string_view kServerReadyFile = "opcua-server.ready";

// The running server program. The image is read when the server starts: after each completed
// update of the variable area the simulator starts it again (clients reconnect, values start
// again at their defaults, as on a gateway that restarts with its new image). The simulator
// watches it between requests: it says that the server listens only once the server has
// written its ready file, and says when the server stops.
class OpcUaServerProcess {
public:
    OpcUaServerProcess(std::filesystem::path memory_dir, std::uint16_t port,
                       std::filesystem::path script);
    ~OpcUaServerProcess();
    OpcUaServerProcess(const OpcUaServerProcess &) = delete;
    OpcUaServerProcess &operator=(const OpcUaServerProcess &) = delete;

    // Stops a running server, writes the NodeSet2 file of the variable area stored now (none
    // stored, or a damaged one: no variables) and starts the server program. Lines for the
    // simulator's log go to `log`; false when the program cannot be started.
    bool Restart(std::vector<std::string> &log);
    // Looks at the server started last, without waiting: once it listens, says so (once);
    // once it has ended, says so with its exit code or signal, and whether it ever listened.
    void Watch(std::vector<std::string> &log);
    void Stop();

private:
    std::string Endpoint() const;

    std::filesystem::path m_dir;
    std::uint16_t m_port;
    std::filesystem::path m_script;
    pid_t m_pid = -1;
    bool m_listening = false; // the server started last has said that it listens
};

} // namespace gx::sim
