#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gx::test {

// The scripts of tools/opcua-server and tools/checkers run by node, the way the tests check
// generated files and servers with the field's own parsers. GX_OPCUA_TOOLS_DIR names the first.

// The node program found on PATH, or the empty path when there is none.
inline std::filesystem::path Node_Program() {
    const char *path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty())
            continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / "node";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Why a test that runs a script of `tools_dir` with node cannot run on this machine: node is
// not on PATH, or the folder's npm packages (`package`, under node_modules) are not installed.
// Empty when it can run. ./test.sh installs both; a test that gets a reason skips with it, so a
// machine without the checkers neither fails nor passes silently.
inline std::string Node_Checker_Missing(const std::filesystem::path &tools_dir,
                                        const std::string &package) {
    if (Node_Program().empty())
        return "node is not installed (./test.sh installs it from the Debian package nodejs)";
    if (!std::filesystem::is_directory(tools_dir / "node_modules" / package))
        return "the npm package " + package + " is not installed in " + tools_dir.string() +
               " (./test.sh installs it; by hand: npm ci in that folder)";
    return {};
}

inline std::string Shell_Quote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct ScriptRun {
    int exit_code = -1;
    std::vector<std::string> lines; // the script's JSON lines (those starting with "{")
    std::string output;             // everything it printed, for failure messages
};

#ifdef GX_OPCUA_TOOLS_DIR
// Runs `node <tools>/<script> args...` and collects its output (standard error included).
inline ScriptRun Run_Node_Script(const std::string &script, const std::vector<std::string> &args) {
    ScriptRun run;
    std::string command = Shell_Quote(Node_Program().string()) + " " +
                          Shell_Quote(std::string(GX_OPCUA_TOOLS_DIR) + "/" + script);
    for (const std::string &arg : args)
        command += " " + Shell_Quote(arg);
    FILE *pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '{')
            run.lines.push_back(line);
    }
    return run;
}
#endif

// The line load-nodeset.js and client.js print for one variable of the device object, and the
// line that names the object and its namespace.
inline std::string Variable_Line(const std::string &name, const std::string &type, int access,
                                 const std::string &value, const std::string &extra = "") {
    return "{\"browseName\":\"" + name + "\",\"displayName\":\"" + name + "\",\"dataType\":\"" +
           type + "\",\"valueRank\":-1,\"accessLevel\":" + std::to_string(access) +
           ",\"userAccessLevel\":" + std::to_string(access) + ",\"value\":\"" + value + "\"" +
           extra + "}";
}
inline constexpr const char *kDeviceObjectLine =
    R"({"object":"GX114","namespace":"urn:nolvex:gx114:opcua-server"})";

} // namespace gx::test
