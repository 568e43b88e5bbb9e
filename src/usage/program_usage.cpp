// The usage tables of the configurator, the device simulator and the uploader: each program
// prints its --help from its table, and tools/manpage writes its manual page from it.
#include "usage/usage.h"

#include "project/model_profile.h"

// Where an installed copy keeps the uploader (cmake/GxInstall.cmake).
#ifndef GX_INSTALLED_UPLOADER_DIR
#error "GX_INSTALLED_UPLOADER_DIR must be defined by the build (cmake/GxInstall.cmake)"
#endif

namespace gx::usage {

namespace {

// The text is built each time the configurator's table is made, not at static initialization. It
// appends whatever Model_Code_List() returns, so the help and the manual page list the same codes
// as the model profile.
std::string Model_Option_Text() {
    // Model_Code_List() is converted to std::string so that the literal on the left can be joined
    // with operator+.
    return "run as another model of the family: " + std::string(Model_Code_List());
}

// These entries are shared by all three tables and are copied into each options vector, always
// last. Their empty words mark them as options rather than commands, and their empty example means
// they have none.
const UsageEntry kHelpOption{{}, "--help", "print this help and exit", ""};
const UsageEntry kVersionOption{{}, "--version", "print the version and exit", ""};

} // namespace

// Each call returns a new table. The designated initializers must follow the member order of
// ProgramUsage. commands is left out, so it stays empty and Print_Entries prints no commands
// section. The widest option synopsis is "--model CODE" (12 characters), so descriptions start at
// column 2 + 12 + 3 = 17.
ProgramUsage Configurator_Usage() {
    // Print_Help prints only the synopsis, summary, commands, options and examples. The
    // description paragraphs, exit statuses, files and see-also references reach only the manual
    // page. The files after the first are paths relative to the workspace named by the first.
    return {
        .name = "gx114-configurator",
        .summary = "set up a GX114 gateway and update it",
        .synopsis = {"gx114-configurator [--model CODE]"},
        .description =
            {"The desktop program with which an integrator sets up the GX114 gateway (an OPC UA "
             "server on one side, an EtherNet/IP adapter on the other): create or open a "
             "configuration, set the communication parameters, define the OPC UA server "
             "variables, compile the configuration into the gateway's two memory images and "
             "send them to the device.",
             "The configurator keeps its data in a workspace: the per-user data folder for an "
             "installed copy or a copy whose folder is not writable, otherwise the folder of its "
             "executable. MASTER, PROJECTS and LANGUAGE are created there when missing. A device "
             "update writes a job file of its own into the workspace and runs the uploader "
             "Ethernet_Update on it.",
             "With --model the program runs as another model of the family: that model's codes "
             "and captions in every window, its panels in Set Communication and its editors and "
             "exports in the main window. The device update is the GX114's alone."},
        .options = {{{}, "--model CODE", Model_Option_Text(), "gx114-configurator --model GX121"},
                    kHelpOption,
                    kVersionOption},
        .exit_status = {{0, "the main window was closed"},
                        {2, "usage error: an unknown model code (the message lists the codes)"}},
        .files = {{"~/.local/share/GX114 Configurator/",
                   "the per-user workspace (under $XDG_DATA_HOME when that is set); the paths "
                   "below are in the workspace"},
                  {"Vesmar.xml",
                   "the application settings: language, last configuration, options, device "
                   "address"},
                  {"LANGUAGE/",
                   "one <Language>.lng file per language, <Language>.bmp flag pictures, "
                   "DefaultFlag.bmp"},
                  {"PROJECTS/<name>/",
                   "one folder per configuration: its XML documents and bin/bank1.bin, "
                   "bin/bank2.bin"},
                  {"MASTER/", "the gateway firmware image SimGX114.sim"},
                  {"Ethernet_Update-<host>-<port>-<XXXXXX>.xml",
                   "the job of a device update, removed after the update unless it failed"}},
        .examples = {{"Start the configurator", "gx114-configurator"},
                     {"Start it as the GX121, the PROFINET model of the family",
                      "gx114-configurator --model GX121"}},
        .see_also = {"gx114(1)", "gx114-sim(1)", "Ethernet_Update(1)"},
    };
}

// Both invocations in the synopsis get their own line. Only the first gets the "usage: " lead. The
// long first one wraps with an indent of 7 + 9 ("gx114-sim") + 1 = 17, so continuation lines line
// up under its first bracketed argument. Words keeps each bracketed group whole.
ProgramUsage Simulator_Usage() {
    // Among the options, "--session-timeout SECONDS" is the widest synopsis at 25 characters, so
    // the column is min(2 + 25 + 3, 30) = 30. That entry takes 27 columns, and 27 + 2 ≤ 30, so its
    // description still stays on the same line.
    return {
        .name = "gx114-sim",
        .summary = "simulated GX114 boot loader on loopback, for device updates without a gateway",
        .synopsis = {"gx114-sim [--bind ADDR] [--port N] [--dir FOLDER] [--port-file FILE] "
                     "[--idle-exit SECONDS] [--drop N] [--identity TEXT] "
                     "[--session-timeout SECONDS] [--verbose] [--opcua-port N] "
                     "[--restart-after-store N] [--exit-after-stores N] [--no-area-query] "
                     "[--bad-area-query KIND]",
                     "gx114-sim --decode FOLDER"},
        .description =
            {"Answers the uploader Ethernet_Update as the gateway's boot loader does, over UDP, "
             "and keeps each memory area an update stores as a file in FOLDER. Run it on "
             "loopback, set the device address to 127.0.0.1 in the configurator's Update Device "
             "window and update; then compare gx114-sim --decode with gx114 decode of the "
             "configuration.",
             "With --opcua-port it also serves the variables of the stored variable area to OPC "
             "UA clients (anonymous, security mode None), started again after each update of "
             "that area; the log says when the server listens and when it stops. The server "
             "needs node and the OPC UA stack of tools/opcua-server."},
        .options =
            {{{}, "--bind ADDR", "listen on ADDR (default 127.0.0.1)", ""},
             {{}, "--port N", "listen on UDP port N (default 2008; 0 takes a free port)", ""},
             {{},
              "--dir FOLDER",
              "keep the stored memory areas in FOLDER (default gx114-sim-memory)",
              ""},
             {{},
              "--port-file FILE",
              "write the port listened on to FILE",
              "gx114-sim --port 0 --port-file /tmp/gx-sim.port"},
             {{}, "--idle-exit SECONDS", "end after SECONDS without a request", ""},
             {{},
              "--drop N",
              "ignore every N-th request, to show that the uploader repeats it",
              ""},
             {{},
              "--identity TEXT",
              "answer a hello with TEXT (default \"GX114 boot loader (simulator)\")",
              ""},
             {{},
              "--session-timeout SECONDS",
              "free the device from a session silent for SECONDS (default 5)",
              ""},
             {{}, "--verbose", "log every request, not only stores, refusals and starts", ""},
             {{},
              "--opcua-port N",
              "also serve the stored variables on opc.tcp://127.0.0.1:N to OPC UA clients",
              "gx114-sim --dir /tmp/gx-device --opcua-port 4840"},
             {{},
              "--restart-after-store N",
              "restart right after storing the N-th image, before answering, as a gateway that "
              "flashes an image and boots again: the reply is lost and every session forgotten",
              ""},
             {{},
              "--exit-after-stores N",
              "end, answering nothing more, at the first session opened after the N-th stored "
              "image, as a gateway switched off during an update",
              ""},
             {{},
              "--no-area-query",
              "answer the area query \"unknown command\", as an older boot loader",
              ""},
             {{},
              "--bad-area-query KIND",
              "answer the area query malformed: KIND long, its length and CRC-32 followed by 4 "
              "bytes more; KIND short, its length alone",
              ""},
             {{},
              "--decode FOLDER",
              "print the images stored in FOLDER field by field, as gx114 decode does, and exit",
              "gx114-sim --decode /tmp/gx-device"},
             kHelpOption,
             kVersionOption},
        .exit_status = {{0, "stopped by a signal or --idle-exit, or --decode printed the images"},
                        {1, "the port cannot be opened, the port file or the output cannot be "
                            "written"},
                        {2, "usage error"}},
        .files = {{"FOLDER/parameter-block-07000.bin", "the stored parameter block (bank 1)"},
                  {"FOLDER/firmware-08000.bin", "the stored firmware"},
                  {"FOLDER/variable-area-80000.bin", "the stored variable area (bank 2)"}},
        .examples = {{"Serve a simulated gateway on loopback, keeping what it stores in "
                      "/tmp/gx-device",
                      "gx114-sim --bind 127.0.0.1 --dir /tmp/gx-device"},
                     {"Print what the last update stored", "gx114-sim --decode /tmp/gx-device"}},
        .see_also = {"gx114-configurator(1)", "gx114(1)", "Ethernet_Update(1)"},
    };
}

// GX_INSTALLED_UPLOADER_DIR is joined to the neighbouring literals by adjacent-literal
// concatenation. It must therefore expand to a string literal. The #error above stops any build
// that leaves it undefined. JOB_FILE is listed as an option entry with empty words, and the widest
// synopsis, "--version", puts descriptions at column 14.
ProgramUsage Uploader_Usage() {
    // The example command joins the macro with "/Ethernet_Update" as well. The single quotes are
    // for the shell: they keep the blank in the workspace folder name inside one argument.
    return {
        .name = "Ethernet_Update",
        .summary = "perform a GX114 device update job",
        .synopsis = {"Ethernet_Update [JOB_FILE]"},
        .description =
            {"The uploader the configurator's Update Device window and gx114 update run: it "
             "performs the update job JOB_FILE, or Ethernet_Update.xml in the program's own "
             "folder when none is named (a build's; an installed copy's folder is not "
             "writable, so name the job). It is not on the PATH: an installed copy keeps it in "
             "the folder " GX_INSTALLED_UPLOADER_DIR ". Each operation of the job writes one file into the gateway's memory over "
             "UDP and, when the job asks, reads it back; the first failure ends the run.",
             "Besides its sentences for a person it writes one line per event for the program "
             "that started it, each beginning with \"@GX \": an operation starting, bytes sent "
             "and verified, an operation done, and exactly one completed or failed line at the "
             "end."},
        .options = {{{},
                     "JOB_FILE",
                     "the update job to perform (default: Ethernet_Update.xml beside the program)",
                     ""},
                    kHelpOption,
                    kVersionOption},
        .exit_status = {{0, "every operation of the job succeeded"},
                        {1, "the job cannot be read, or an operation failed"},
                        {2, "usage error"}},
        .files = {{"Ethernet_Update.xml", "the update job performed when none is named"},
                  {"Ethernet_Update-<host>-<port>-<XXXXXX>.xml",
                   "the job of one update the configurator wrote into its workspace, kept there "
                   "when the update failed"}},
        .examples = {{"Perform again the job of a failed update of the gateway at 127.0.0.1 "
                      "that the configurator kept in its workspace",
                      GX_INSTALLED_UPLOADER_DIR "/Ethernet_Update ~/.local/share/"
                      "'GX114 Configurator'/Ethernet_Update-127.0.0.1-2008-Xq3b7Z.xml"}},
        .see_also = {"gx114-configurator(1)", "gx114-sim(1)"},
    };
}

} // namespace gx::usage
