// gx114-sim: a simulated gateway boot loader on loopback for the uploader, and a reader of
// what it keeps.
//   gx114-sim [--bind ADDR] [--port N] [--dir FOLDER] [--port-file FILE] [--idle-exit SECONDS]
//             [--drop N] [--identity TEXT] [--session-timeout SECONDS] [--verbose]
//             [--opcua-port N] [--restart-after-store N] [--exit-after-stores N]
//             [--no-area-query] [--bad-area-query long|short]
//   gx114-sim --decode FOLDER
//   gx114-sim --help | --version
// The options are described in the table Simulator_Usage of usage/usage.h (help, manual page).
// --opcua-port N also serves the variables of the variable area held to OPC UA clients on
// opc.tcp://127.0.0.1:N (tools/opcua-server/server.js run by node), started again after each
// update of the variable area; the simulator says when that server listens and when it stops.
#include "common/file_io.h"
#include "device_sim.h"
#include "opcua_server.h"
#include "usage/usage.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Set by the handler and polled by the receive loop, which waits at most 100 ms at a time, so
// SIGINT or SIGTERM ends the program within about that time.
volatile std::sig_atomic_t g_stop = 0;
void On_Signal(int) {
    g_stop = 1;
}

// Prints the synopsis to standard error and returns 2, the exit code for a bad command line.
int Usage() {
    gx::usage::Print_Synopsis(gx::usage::Simulator_Usage(), std::cerr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    std::string bind = "127.0.0.1";
    long port = 2008;
    std::string dir = "gx114-sim-memory";
    std::string port_file;
    long idle_exit_s = 0;
    long drop_every = 0;
    std::string identity = "GX114 boot loader (simulator)";
    long session_timeout_s = 5;
    bool verbose = false;
    long opcua_port = 0;
    long restart_after_store = 0;
    long exit_after_stores = 0;
    bool knows_area_query = true;
    auto area_query_reply = gx::sim::DeviceSim::AreaQueryReply::Proper;
    // Options are read in order: flags without a value first, then help or version, and every
    // other option takes the next argument as its value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        // --decode prints the kept memory and exits at once, so any other options are ignored.
        if (arg == "--decode" && has_value) {
            std::cout << gx::sim::Describe_Memory(gx::Path_From_Utf8(argv[i + 1])) << std::flush;
            if (!std::cout) {
                std::cerr << "gx114-sim: the output cannot be written\n";
                return 1;
            }
            return 0;
        }
        if (arg == "--verbose") {
            verbose = true;
            continue;
        }
        if (arg == "--no-area-query") {
            knows_area_query = false;
            continue;
        }
        // Yields an exit code only when the argument asked for help or version.
        if (const auto code =
                gx::usage::Help_Or_Version(arg, gx::usage::Simulator_Usage, std::cout, std::cerr))
            return *code;
        // An option in last place without its value, or any unknown last argument, is a usage
        // error.
        if (!has_value)
            return Usage();
        const std::string value = argv[++i];
        if (arg == "--bind")
            bind = value;
        else if (arg == "--port")
            port = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--dir")
            dir = value;
        else if (arg == "--port-file")
            port_file = value;
        else if (arg == "--idle-exit")
            idle_exit_s = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--drop")
            drop_every = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--identity")
            identity = value;
        else if (arg == "--session-timeout")
            session_timeout_s = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--opcua-port")
            opcua_port = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--restart-after-store")
            restart_after_store = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--exit-after-stores")
            exit_after_stores = std::strtol(value.c_str(), nullptr, 10);
        else if (arg == "--bad-area-query" && (value == "long" || value == "short"))
            area_query_reply = value == "long" ? gx::sim::DeviceSim::AreaQueryReply::Long
                                               : gx::sim::DeviceSim::AreaQueryReply::Short;
        else
            return Usage();
    }
    // Ranges are checked once all options are read; the session timeout must be at least 1 s and
    // ports must fit 16 bits.
    if (port < 0 || port > 65535 || session_timeout_s <= 0 || opcua_port < 0 ||
        opcua_port > 65535 || restart_after_store < 0 || restart_after_store > 1000000 ||
        exit_after_stores < 0 || exit_after_stores > 1000000)
        return Usage();

    gx::boot::UdpSocket socket;
    std::string error;
    if (!socket.Open(bind, static_cast<std::uint16_t>(port), error)) {
        std::cerr << "gx114-sim: " << error << '\n';
        return 1;
    }
    // Handlers are installed only once the socket is open.
    std::signal(SIGINT, On_Signal);
    std::signal(SIGTERM, On_Signal);
    // The port the socket actually holds, which the port file records so a caller can find the
    // simulator.
    const std::uint16_t bound = socket.Local_Port();
    std::cout << "gx114-sim: listening on " << bind << ':' << bound << ", memory in " << dir
              << std::endl;
    // Written atomically after the socket is bound, so a reader that finds the file finds a port
    // already bound.
    if (!port_file.empty() &&
        !gx::Write_File_Atomic(gx::Path_From_Utf8(port_file), std::to_string(bound))) {
        std::cerr << "gx114-sim: cannot write " << port_file << '\n';
        return 1;
    }

    gx::sim::DeviceSim device(gx::Path_From_Utf8(dir), identity,
                              std::chrono::seconds(session_timeout_s));
    device.Set_Knows_Area_Query(knows_area_query);
    device.Set_Area_Query_Reply(area_query_reply);
    device.Set_Restart_After_Store(static_cast<int>(restart_after_store));
    std::unique_ptr<gx::sim::OpcUaServerProcess> opcua;
    const auto print = [](const std::vector<std::string> &lines) {
        for (const std::string &line : lines)
            std::cout << "gx114-sim: " << line << std::endl;
    };
    const auto restart_opcua = [&] {
        std::vector<std::string> lines;
        opcua->Restart(lines);
        print(lines);
    };
    const auto watch_opcua = [&] {
        std::vector<std::string> lines;
        opcua->Watch(lines);
        print(lines);
    };
    if (opcua_port > 0) {
        opcua = std::make_unique<gx::sim::OpcUaServerProcess>(
            gx::Path_From_Utf8(dir), static_cast<std::uint16_t>(opcua_port),
            GX_OPCUA_SERVER_SCRIPT);
        restart_opcua();
    }
    // idle_ms counts empty 100 ms waits in a row; with --idle-exit 3 the loop ends after 30 of
    // them.
    long idle_ms = 0;
    long received = 0;
    long stores = 0;
    std::size_t logged = 0;
    while (g_stop == 0) {
        if (opcua)
            watch_opcua();
        gx::boot::UdpSocket::Peer from;
        // The datagram in the socket's memory: no copy of each request.
        const auto datagram = socket.Receive_View(std::chrono::milliseconds(100), &from);
        if (!datagram) {
            idle_ms += 100;
            if (idle_exit_s > 0 && idle_ms >= idle_exit_s * 1000)
                break;
            continue;
        }
        // received counts every datagram, dropped or not; with --drop 3 the 3rd, 6th and so on
        // never reach the device.
        idle_ms = 0;
        // Losing a request now and then shows that the uploader repeats it.
        if (drop_every > 0 && ++received % drop_every == 0)
            continue;
        const auto reply = device.Handle(from, *datagram);
        bool variables_changed = false;
        bool switched_off = false;
        // Only the lines added by this request are scanned; logged keeps how many were seen in
        // earlier passes.
        for (; logged < device.Log().size(); ++logged) {
            const std::string &line = device.Log()[logged];
            // A device switched off during an update: after its Nth stored image it answers
            // no new session.
            switched_off = switched_off || (exit_after_stores > 0 && stores >= exit_after_stores &&
                                            line.starts_with("session ") &&
                                            line.find(" opened by ") != std::string::npos);
            // Counted after the switch-off test on the same line, so that test sees only the
            // stores made before it.
            stores += line.starts_with("stored") ? 1 : 0;
            // A store or erase of the variable area's file means the OPC UA server must be
            // restarted with the new variables.
            variables_changed =
                variables_changed || ((line.starts_with("stored") || line.starts_with("erased")) &&
                                      line.ends_with(gx::sim::Memory_Areas()[2].name));
            // Without --verbose only stores, refusals, starts and late requests are shown, matched
            // as substrings anywhere in the line.
            if (verbose || line.find("stored") != std::string::npos ||
                line.find("refused") != std::string::npos ||
                line.find("started") != std::string::npos || line.find("late") != std::string::npos)
                std::cout << "gx114-sim: " << line << std::endl;
        }
        // Leaves before sending, so the reply to the session's opening is never sent, as from a
        // device that is off.
        if (switched_off) {
            std::cout << "gx114-sim: switched off after " << stores << " stored images"
                      << std::endl;
            break;
        }
        // The reply goes out before the OPC UA restart, whose Stop can wait up to 3 s.
        if (reply)
            socket.Send_To(from, *reply);
        if (opcua && variables_changed)
            restart_opcua();
    }
    return 0;
}
