/*
 * Serves the variables held in the simulator's variable area to OPC UA clients through a node
 * process. Served_Variables turns the variable-area bytes into a nodeset document, leaving out
 * variables whose type has no name. OpcUaServerProcess owns the child: Restart stops a running
 * one, writes the nodeset into the memory folder and spawns node with the script. Watch, polled by
 * the caller, announces the server once its ready file exists and reports when the child has
 * ended; Stop ends it. m_pid holds the child, or a value of 0 or less when none runs.
 */
#include "opcua_server.h"

#include "common/file_io.h"
#include "device/device_image.h"
#include "device/image_decoder.h"
#include "device_sim.h"
#include "opcua/nodeset_export.h"

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace gx::sim {

Result<ServedVariables> Served_Variables(std::string_view bank2) {
    ServedVariables served;
    std::vector<NodeSetVariable> variables;
    // An empty area yields a nodeset with no variables, not a failure.
    if (!bank2.empty()) {
        const Result<TOPC_UA_Server> server = Read_Variable_Area(bank2);
        if (!server)
            return Failure{server.error()};
        // Counts every variable from 1, left-out ones included, so row and the messages match the
        // variable's position in the area.
        int number = 0;
        for (const TOPC_UA_Var &var : server->Variables) {
            ++number;
            const std::string_view type = Type_Name(var.VarType);
            if (type.empty()) {
                served.left_out.push_back("variable " + std::to_string(number) + " \"" + var.Name +
                                          "\": type code " + std::to_string(var.VarType));
                continue;
            }
            // Bit 0 of Options marks the variable writable.
            variables.push_back({.type_name = std::string(type),
                                 .length = var.Length,
                                 .writable = (var.Options & 1u) != 0,
                                 .name = var.Name,
                                 .row = number});
        }
    }
    Result<std::string> nodeset = NodeSet_Document(variables);
    if (!nodeset)
        return Failure{nodeset.error()};
    served.nodeset = std::move(*nodeset);
    return served;
}

OpcUaServerProcess::OpcUaServerProcess(std::filesystem::path memory_dir, std::uint16_t port,
                                       std::filesystem::path script)
    : m_dir(std::move(memory_dir)), m_port(port), m_script(std::move(script)) {}

OpcUaServerProcess::~OpcUaServerProcess() {
    Stop();
}

std::string OpcUaServerProcess::Endpoint() const {
    return "opc.tcp://127.0.0.1:" + std::to_string(m_port);
}

void OpcUaServerProcess::Watch(std::vector<std::string> &log) {
    if (m_pid <= 0)
        return;
    const std::filesystem::path ready = m_dir / kServerReadyFile;
    std::error_code ec;
    if (!m_listening && std::filesystem::exists(ready, ec)) {
        m_listening = true;
        log.push_back("OPC UA server started on " + Endpoint());
    }
    int status = 0;
    // WNOHANG returns at once; only a return of the pid itself means the child has ended and has
    // been reaped.
    if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
        return;
    m_pid = -1;
    // A server that no longer runs does not listen: its ready file goes with it.
    std::filesystem::remove(ready, ec);
    const std::string how = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                              : "signal " + std::to_string(WTERMSIG(status));
    log.push_back("OPC UA server on " + Endpoint() +
                  (m_listening ? " stopped (" : " stopped before it listened (") + how + ")");
}

void OpcUaServerProcess::Stop() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // The server closes its sessions and ends; one that hangs is ended after 3 s.
    int status = 0;
    // 300 waits of 10 ms make the 3 s; a child still running is then killed and reaped with a
    // blocking wait.
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

bool OpcUaServerProcess::Restart(std::vector<std::string> &log) {
    Stop();
    std::error_code ec;
    std::filesystem::create_directories(m_dir, ec);
    // An old ready file is removed first, so Watch does not announce the new server before that
    // server writes its own.
    std::filesystem::remove(m_dir / kServerReadyFile, ec);

    const auto bank2 = Read_File_Bytes(m_dir / Memory_Areas()[2].name);
    Result<ServedVariables> served = Served_Variables(bank2 ? std::string_view(*bank2) : "");
    if (!served) {
        log.push_back("OPC UA: the variable area cannot be served (" + served.error() +
                      "): no variables");
        // Falls back to an empty nodeset so the server still starts.
        served = Served_Variables("");
    }
    for (const std::string &left_out : served->left_out)
        log.push_back("OPC UA: left out " + left_out + ", no OPC UA type has it");
    const std::filesystem::path nodeset = m_dir / kServedNodeSetFile;
    if (!Write_File_Atomic(nodeset, served->nodeset)) {
        log.push_back("OPC UA: cannot write " + Path_Text(nodeset));
        return false;
    }

    const std::vector<std::string> args = {"node",      m_script.string(),
                                           "--port",    std::to_string(m_port),
                                           "--nodeset", nodeset.string(),
                                           "--ready",   (m_dir / kServerReadyFile).string(),
                                           "--pki",     (m_dir / "opcua-pki").string()};
    // The pointers refer to the strings in args, which outlive the spawn call; the array ends with
    // null, as the exec family requires.
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    // Reset before spawning so Watch announces the new child's listening afresh.
    m_listening = false;
    // posix_spawnp looks node up on PATH and passes this process's environment.
    if (::posix_spawnp(&m_pid, "node", nullptr, nullptr, argv.data(), environ) != 0) {
        m_pid = -1;
        log.push_back("OPC UA: cannot start node (is it installed?)");
        return false;
    }
    // Announced by Watch once it listens: the program may yet end at once (a port taken, a
    // stack missing).
    log.push_back("OPC UA server starting on " + Endpoint());
    return true;
}

} // namespace gx::sim
