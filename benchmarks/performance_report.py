#!/usr/bin/env python3
"""Every figure of docs/performance.md, measured and printed, and the page written from them.

Measures one build ("after": the working tree's build) or two ("before": a git revision built
in a scratch folder, "after"), the two taking turns at every figure so that both meet the same
load of the machine. Instructions are counted by callgrind (this machine's perf cannot count
them), wall times are medians of runs taken in turns, memory is the peak resident set by
/usr/bin/time. Each figure is printed as it is measured; with --write-doc the page
docs/performance.md is written from benchmarks/performance_template.md and the figures, naming
this script and the commit of each build.

Usage:
  benchmarks/performance_report.py [--build DIR] [--before REV [--before-bin DIR]] [--quick]
                                   [--write-doc] [--only SECTION,...] [--json FILE]
  benchmarks/performance_report.py --from-json FILE   (the page from an earlier run's figures)

  --build DIR     the build folder of the working tree (default build)
  --before REV    also measure REV, built in a scratch folder (ccache makes it quick when
                  REV's files are in the cache), taking turns with the working tree's build
  --before-bin    the bin folder of a build of REV already made (no build then)
The floors (startup_floor, xml_parse_floor, udp_exchange_floor) and the configuration
generator are the working tree's for both builds: one yardstick, the same inputs.
  --quick         a smoke run: the smallest sizes, one run of each timed command, no X11
  --write-doc     write docs/performance.md from the template
  --only          sections: startup, check, import, diff, actions, compile, update, windows,
                  memory (default all)

Needs valgrind (callgrind), /usr/bin/time, Xvfb for the start-up on X11, and the targets:
gx114 gx114-configurator gx114-sim Ethernet_Update startup_floor full_configuration
xml_parse_floor udp_exchange_floor window_benchmark.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TARGETS = ["gx114", "gx114-configurator", "gx114-sim", "Ethernet_Update", "startup_floor",
           "full_configuration", "xml_parse_floor", "udp_exchange_floor", "window_benchmark"]
FRACTIONS = [(1, 8), (1, 4), (1, 2), (1, 1)]
SECTIONS = ["startup", "check", "import", "diff", "actions", "compile", "update", "windows",
            "memory"]


def log(text):
    print(text, flush=True)


def run(command, **kwargs):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          **kwargs)


class Build:
    """One build's programs: its name ("before" or "after"), its commit and its bin folder."""

    def __init__(self, name, bin_dir, commit):
        self.name = name
        self.bin = Path(bin_dir)
        self.commit = commit

    def __getitem__(self, program):
        return str(self.bin / program)


def git_commit(revision="HEAD"):
    commit = run(["git", "-C", str(ROOT), "rev-parse", "--short", revision]).stdout.strip()
    dirty = run(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=no"])
    if revision == "HEAD" and dirty.stdout.strip():
        commit += " with uncommitted changes"
    return commit


def build_revision(revision, scratch):
    """Builds REV's benchmark targets in a scratch work tree; its bin folder."""
    tree = scratch / "tree"
    run(["git", "-C", str(ROOT), "worktree", "add", "--detach", str(tree), revision])
    env = dict(os.environ)
    configure = run(["cmake", "--preset", "default", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache",
                     "-DCMAKE_C_COMPILER_LAUNCHER=ccache"], cwd=tree, env=env)
    if configure.returncode != 0:
        sys.exit("cannot configure " + revision + ":\n" + configure.stderr)
    # A target the older tree does not have yet (the update floor) is taken from this build.
    known = run(["cmake", "--build", "--preset", "default", "--target", "help"], cwd=tree).stdout
    targets = [t for t in TARGETS if re.search(r"\b" + re.escape(t) + r"\b", known)]
    built = run(["cmake", "--build", "--preset", "default", "-j2", "--target"] + targets,
                cwd=tree, env=env)
    if built.returncode != 0:
        sys.exit("cannot build " + revision + ":\n" + built.stdout[-3000:])
    return tree / "build" / "bin"


# --- measuring ------------------------------------------------------------------------------

class Meter:
    def __init__(self, scratch):
        self.scratch = scratch
        self.count = 0
        self.counted = {}
        self.frames = {}

    def out_file(self):
        self.count += 1
        return self.scratch / ("cg.%d" % self.count)

    def instructions(self, command, toggle=None, env=None, cwd=None):
        """Instructions of a whole process, or of the functions matching `toggle`. The same
        command on the same inputs counts the same: a floor is counted once for both builds."""
        key = (tuple(command), toggle, (env or {}).get("QT_QPA_PLATFORM"), cwd)
        if key not in self.counted:
            self.counted[key] = self.count_instructions(command, toggle, env, cwd)
        return self.counted[key]

    def count_instructions(self, command, toggle, env, cwd):
        out = self.out_file()
        options = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + str(out)]
        if toggle:
            options.append("--toggle-collect=" + toggle)
        run(options + command, env=env, cwd=cwd)
        return summary(out)

    def first_frames(self, program, env, cwd=None):
        """Instructions to the first paint and to the last paint of the start, the window then
        being idle (every deferred picture drawn): callgrind dumps after each paint and flush;
        the run is stopped when no paint came for ten seconds (of callgrind's slow time)."""
        out = self.out_file()
        process = subprocess.Popen(
            ["valgrind", "--tool=callgrind",
             "--dump-after=QWidgetRepaintManager::paintAndFlush()",
             "--callgrind-out-file=" + str(out) + ".%p", program],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, cwd=cwd)
        pattern = str(out) + ".%d" % process.pid
        last_count, quiet_since, start = 0, time.time(), time.time()
        while process.poll() is None and time.time() - start < 120:
            time.sleep(0.5)
            count = len(dumps(pattern))
            if count != last_count:
                last_count, quiet_since = count, time.time()
            elif count > 0 and time.time() - quiet_since > 10:
                break
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        # The numbered parts end at a paint each; what ran after the last paint, up to the
        # stop, is the unnumbered part, not a frame.
        frames = [summary(Path(p)) for p in dumps(pattern)]
        frames = [p for p in frames if p is not None]
        if not frames:
            return None, None, 0
        return frames[0], sum(frames), len(frames)

    @staticmethod
    def peak_rss_kb(command, stop_after=None, env=None, cwd=None):
        out = tempfile.NamedTemporaryFile(delete=False)
        out.close()
        prefix = ["timeout", "-s", "TERM", str(stop_after)] if stop_after else []
        run(["/usr/bin/time", "-f", "%M", "-o", out.name] + prefix + command, env=env, cwd=cwd)
        text = Path(out.name).read_text().strip().splitlines()
        os.unlink(out.name)
        return int(text[-1]) if text and text[-1].isdigit() else None


def dumps(pattern):
    folder = Path(pattern).parent
    name = Path(pattern).name
    found = [p for p in folder.glob(name + ".*") if p.suffix[1:].isdigit()]
    return [str(p) for p in sorted(found, key=lambda p: int(p.suffix[1:]))]


def summary(path):
    try:
        for line in Path(path).read_text(errors="replace").splitlines():
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    except OSError:
        return None
    return None


def elapsed_us(command, env=None):
    start = time.perf_counter_ns()
    result = run(command, env=env)
    return (time.perf_counter_ns() - start) // 1000, result


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ratio(a, b):
    return a / b if a is not None and b else None


def growth(costs):
    """cost(2n)/cost(n) along a list of costs at doubling sizes."""
    return [ratio(costs[i + 1], costs[i]) for i in range(len(costs) - 1)]


# --- the figures ----------------------------------------------------------------------------

class Report:
    def __init__(self, builds, meter, quick, scratch):
        self.builds = builds
        self.meter = meter
        self.quick = quick
        self.scratch = scratch
        self.fractions = FRACTIONS[:2] if quick else FRACTIONS
        self.figures = {b.name: {} for b in builds}
        # The yardsticks and the inputs are the same for both builds: the floors and the
        # configuration generator of the working tree's build.
        self.floor = builds[-1]

    def put(self, build, key, value, shown=None):
        self.figures[build.name][key] = value
        log("  %-7s %-46s %s" % (build.name, key, shown if shown is not None else fmt(value)))

    def base(self, build):
        key = "version"
        if key not in self.figures[build.name]:
            self.put(build, key, self.meter.instructions([build["gx114"], "--version"]))
        return self.figures[build.name][key]

    # Start-up: instructions to the first paint and the first complete frame, against the floor.
    def startup(self):
        platforms = [("offscreen", None)] if self.quick else [("offscreen", None), ("xcb", True)]
        for platform, needs_x in platforms:
            env = dict(os.environ, QT_QPA_PLATFORM=platform)
            xvfb = None
            if needs_x:
                xvfb, display = start_xvfb()
                if xvfb is None:
                    log("  (no Xvfb: the start-up on X11 is not measured)")
                    continue
                env["DISPLAY"] = display
            try:
                for build in self.builds:
                    ws = self.scratch / ("ws-" + build.name)
                    shutil.rmtree(ws, ignore_errors=True)
                    ws.mkdir()
                    shutil.copy(build["gx114-configurator"], ws)
                    if platform not in self.meter.frames:
                        self.meter.frames[platform] = self.meter.first_frames(
                            self.floor["startup_floor"], env)
                    self.put(build, "startup.%s.floor" % platform,
                             self.meter.frames[platform][1])
                    first, frame, paints = self.meter.first_frames(
                        str(ws / "gx114-configurator"), env, cwd=str(ws))
                    self.put(build, "startup.%s.first_paint" % platform, first)
                    self.put(build, "startup.%s.complete_frame" % platform, frame)
                    self.put(build, "startup.%s.paints" % platform, paints)
            finally:
                if xvfb is not None:
                    xvfb.terminate()
                    xvfb.wait()
        if self.quick:
            return
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for build in self.builds:
            ws = self.scratch / ("ws-" + build.name)
            self.put(build, "startup.rss.floor",
                     self.meter.peak_rss_kb([self.floor["startup_floor"]], 2, env))
            self.put(build, "startup.rss.configurator",
                     self.meter.peak_rss_kb([str(ws / "gx114-configurator")], 2, env,
                                            cwd=str(ws)))

    def configurations(self, build=None):
        """Configurations at fractions of the row limits, the same folders for both builds."""
        made = {}
        for n, d in self.fractions:
            folder = self.scratch / ("conf-%d-%d" % (n, d))
            if not folder.exists():
                run([self.floor["full_configuration"], str(folder), str(n), str(d)])
            made[(n, d)] = folder
        return made

    # gx114 check against the honest floor, whole processes and the command alone.
    def check(self):
        for (n, d) in self.fractions:
            for build in self.builds:
                folder = self.configurations(build)[(n, d)]
                at = "%d/%d" % (n, d)
                self.put(build, "check.whole." + at,
                         self.meter.instructions([build["gx114"], "check", str(folder)]))
                self.put(build, "check.command." + at,
                         self.meter.instructions([build["gx114"], "check", str(folder)],
                                                 toggle="gx::cli::Check(*"))
                self.put(build, "floor.whole." + at,
                         self.meter.instructions([self.floor["xml_parse_floor"], str(folder)]))
                self.put(build, "floor.parse." + at,
                         self.meter.instructions([self.floor["xml_parse_floor"], str(folder)],
                                                 toggle="*Parse_Document*"))

    # gx114 table import of three tables at 1/8 to all of their row limits.
    IMPORT_TABLES = [
        ("opcua", "OPC_UA_Server.xml", 250,
         "<OPC_UA_Server><OPC_UA_Server_Variables>",
         "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->",
         '<row Enable="Y" Type="Int32" Position="0" Length="4" Name="v%d" '
         'ReadWrite="Read/Write" Mnemonic=""/>'),
        ("modbus", "ModbusTCPM_SetAccess.xml:Modbus_Read", 512,
         "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>",
         "</Modbus_Read><Modbus_Write></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>",
         '<row Enable="Y" IP_Address="10.0.0.1" Port="502" Slave_ID="1" Type="Holding Register" '
         'Address="%d" NPoint="1" PollTime="1000" MaxError="0" Position="0" Bit="" Swap="N" '
         'SwapWord="N" Index_Topic="-1" Mnemonic=""/>'),
        ("knx", "KNX_SetAccess.xml", 1024,
         "<BACnet_to_KNX><KNX_in_Write>",
         "</KNX_in_Write></BACnet_to_KNX><!--SW_VERSION = 1.000-->",
         '<row Enable="Y" Source_Address="1.1.20" Destination_Address="3/2/1" APCI="Write" '
         'Priority="Normal" Format="None" MultiplicationFactor="0,5" Extended="N" ReTest="N" '
         'On_Command="N" On_Change="Y" On_Timer="N" Poll_Time="" Position="0" Bit_Mode="No" '
         'Length="2" TimeOut="0" Mnemonic="m%d"/>'),
    ]

    def table_import(self):
        for name, argument, limit, head, tail, row in self.IMPORT_TABLES:
            document = argument.split(":")[0]
            for n, d in self.fractions:
                rows = limit * n // d
                at = "%d/%d" % (n, d)
                for build in self.builds:
                    src = self.scratch / ("src-%s-%s-%d" % (build.name, name, rows))
                    src.mkdir(exist_ok=True)
                    (src / document).write_text(
                        head + "".join(row % i for i in range(rows)) + tail)
                    csv = src / "t.csv"
                    run([build["gx114"], "table", "export", str(src), argument, str(csv)])
                    dst = self.scratch / ("dst-" + build.name)
                    for whole in (False, True):
                        shutil.rmtree(dst, ignore_errors=True)
                        dst.mkdir()
                        command = [build["gx114"], "table", "import", str(dst), argument, str(csv)]
                        cost = self.meter.instructions(
                            command, toggle=None if whole else "gx::cli::Table_Import*")
                        self.put(build, "import.%s.%s.%s" % (
                            name, "whole" if whole else "command", at), cost)
                    written = str(dst / document)
                    self.put(build, "import.%s.floor_whole.%s" % (name, at),
                             self.meter.instructions([self.floor["xml_parse_floor"], written]))
                    self.put(build, "import.%s.floor_parse.%s" % (name, at),
                             self.meter.instructions([self.floor["xml_parse_floor"], written],
                                                     toggle="*Parse_Document*"))

    # gx114 diff of two configurations whose every KNX and Modbus TCP mnemonic differs.
    def diff(self):
        for n, d in self.fractions:
            at = "%d/%d" % (n, d)
            for build in self.builds:
                old = self.configurations(build)[(n, d)]
                new = self.scratch / ("diff-%d-%d" % (n, d))
                if not new.exists():
                    shutil.copytree(old, new)
                    for document in ("KNX_SetAccess.xml", "ModbusTCPM_SetAccess.xml"):
                        path = new / document
                        if path.exists():
                            text = path.read_text(encoding="utf-8", errors="surrogateescape")
                            text = re.sub(r'Mnemonic="([^"]*)"', r'Mnemonic="\1x"', text)
                            path.write_text(text, encoding="utf-8", errors="surrogateescape")
                self.put(build, "diff.whole." + at, self.meter.instructions(
                    [build["gx114"], "diff", str(old), str(new)]))
        if self.quick:
            return
        # Memory: two large documents (rows kept beyond the table's limit), every mnemonic
        # changed.
        for build in self.builds:
            old = self.scratch / ("big-old-" + build.name)
            new = self.scratch / ("big-new-" + build.name)
            for folder, suffix in ((old, ""), (new, "x")):
                folder.mkdir(exist_ok=True)
                head, tail, row = self.IMPORT_TABLES[2][3:]
                rows = 160000
                (folder / "KNX_SetAccess.xml").write_text(
                    head + "".join((row % i).replace('"/>', suffix + '"/>') for i in range(rows))
                    + tail)
            size = sum((f / "KNX_SetAccess.xml").stat().st_size for f in (old, new))
            self.put(build, "diff.memory.files_kb", size // 1024)
            self.put(build, "diff.memory.peak_kb", self.meter.peak_rss_kb(
                [build["gx114"], "diff", str(old), str(new)], 300))

    # map, every export, ede-objects, compile and pull at 1/8 to all of the limits, less the
    # process's fixed cost (gx114 --version).
    def actions(self):
        for n, d in self.fractions:
            at = "%d/%d" % (n, d)
            for build in self.builds:
                folder = self.configurations(build)[(n, d)]
                base = self.base(build)
                out = self.scratch / ("out-" + build.name)
                out.mkdir(exist_ok=True)

                def cost(key, command):
                    whole = self.meter.instructions(command)
                    self.put(build, key + "." + at, whole - base if whole else None)

                cost("map", [build["gx114"], "map", str(folder)])
                for kind in ("gsdml", "eds", "mib", "ede", "nodeset"):
                    cost("export." + kind,
                         [build["gx114"], "export", kind, str(folder), str(out / kind)])
                cost("ede-objects", [build["gx114"], "ede-objects", str(out / "ede")])
                compiled = self.scratch / ("compiled-%s-%d-%d" % (build.name, n, d))
                shutil.rmtree(compiled, ignore_errors=True)
                shutil.copytree(folder, compiled)
                cost("compile", [build["gx114"], "compile", str(compiled)])
                pulled = self.scratch / ("pulled-" + build.name)
                shutil.rmtree(pulled, ignore_errors=True)
                cost("pull", [build["gx114"], "pull", "--bank1", str(compiled / "bin/bank1.bin"),
                              "--bank2", str(compiled / "bin/bank2.bin"), str(pulled)])

    # gx114 compile of 250 variables against gx114 --version: instructions, and the median wall
    # time on disk and in memory.
    def compile(self):
        runs = 3 if self.quick else 20
        rows = "".join('<row Enable="Y" Type="Int32" Position="%d" Length="4" Name="var%d" '
                       'ReadWrite="Read/Write" Mnemonic="m%d"/>' % (i * 4, i, i)
                       for i in range(250))
        text = ("<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
                "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->")
        places = [("disk", self.scratch)]
        if os.access("/dev/shm", os.W_OK):
            places.append(("memory", Path(tempfile.mkdtemp(dir="/dev/shm"))))
        for build in self.builds:
            conf = self.scratch / ("compile-" + build.name)
            conf.mkdir(exist_ok=True)
            (conf / "OPC_UA_Server.xml").write_text(text)
            run([build["gx114"], "compile", str(conf)])
            self.put(build, "compile250.version", self.base(build))
            self.put(build, "compile250.compile",
                     self.meter.instructions([build["gx114"], "compile", str(conf)]))
        for place, parent in places:
            times = {b.name: ([], []) for b in self.builds}
            folders = {}
            for build in self.builds:
                folder = parent / ("compile-wall-" + build.name)
                folder.mkdir(exist_ok=True)
                (folder / "OPC_UA_Server.xml").write_text(text)
                folders[build.name] = folder
            for _ in range(runs):
                for build in self.builds:
                    times[build.name][0].append(elapsed_us([build["gx114"], "--version"])[0])
                    # A changed document each time: the banks are written, as after an edit.
                    folder = folders[build.name]
                    (folder / "OPC_UA_Server.xml").write_text(text.replace("var0", "v%d" % _))
                    times[build.name][1].append(
                        elapsed_us([build["gx114"], "compile", str(folder)])[0])
            for build in self.builds:
                self.put(build, "compile250.wall.%s.version_ms" % place,
                         median(times[build.name][0]) / 1000)
                self.put(build, "compile250.wall.%s.compile_ms" % place,
                         median(times[build.name][1]) / 1000)
            if place == "memory":
                shutil.rmtree(parent, ignore_errors=True)

    # gx114 update over loopback against the bare exchange of the same datagrams.
    def update(self):
        runs = 3 if self.quick else 51
        firmware_kb = 480
        sims = {}
        try:
            for build in self.builds:
                ws = self.scratch / ("update-ws-" + build.name)
                conf = ws / "PROJECTS" / "Bench"
                (ws / "MASTER").mkdir(parents=True, exist_ok=True)
                conf.mkdir(parents=True, exist_ok=True)
                shutil.copy(build["Ethernet_Update"], ws)
                (ws / "MASTER" / "SimGX114.sim").write_bytes(
                    bytes((i * 7919 >> 3) & 0xFF for i in range(firmware_kb * 1024)))
                (conf / "ParGen.xml").write_text("<Par_Gen/>")
                (conf / "OPC_UA_Server.xml").write_text(
                    "<OPC_UA_Server><OPC_UA_Server_Variables>" + "".join(
                        '<row Enable="Y" Type="Int32" Position="%d" Length="4" Name="var%d" '
                        'ReadWrite="Read/Write" Mnemonic=""/>' % (i * 4, i) for i in range(250))
                    + "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->")
                port_file = ws / "sim.port"
                sim = subprocess.Popen(
                    [build["gx114-sim"], "--bind", "127.0.0.1", "--port", "0", "--port-file",
                     str(port_file), "--dir", str(ws / "sim"), "--idle-exit", "600"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                sims[build.name] = sim
                while not port_file.exists() or not port_file.read_text().strip():
                    time.sleep(0.05)
                device = "127.0.0.1:" + port_file.read_text().strip()
                update = [build["gx114"], "update", str(conf), "--device", device]
                # A build that keeps a backup before writing reads the device first; the
                # figure is the write alone, as in a build without backups.
                usage = run([build["gx114"], "update", "--help"])
                if "--no-backup" in usage.stdout + usage.stderr:
                    update.append("--no-backup")
                first = run(update)
                if first.returncode != 0:
                    log("  update failed: " + first.stderr[-500:])
                sizes = [firmware_kb * 1024, (conf / "bin/bank1.bin").stat().st_size,
                         (conf / "bin/bank2.bin").stat().st_size]
                sims[build.name + ".command"] = update
                sims[build.name + ".sizes"] = sizes
            times = {b.name: ([], []) for b in self.builds}
            floor_out = {}
            floor = self.floor["udp_exchange_floor"]
            for _ in range(runs):
                for build in self.builds:
                    took, _result = elapsed_us(sims[build.name + ".command"])
                    times[build.name][0].append(took)
                    result = run([floor] + [str(s) for s in sims[build.name + ".sizes"]])
                    values = dict(line.split() for line in result.stdout.splitlines())
                    floor_out[build.name] = values
                    times[build.name][1].append(int(values["elapsed_us"]))
            for build in self.builds:
                values = floor_out[build.name]
                self.put(build, "update.requests", int(values["requests"]))
                self.put(build, "update.ms", median(times[build.name][0]) / 1000)
                self.put(build, "update.floor_ms", median(times[build.name][1]) / 1000)
                # Each update against the bare exchange run right after it: the load of the
                # machine changes from second to second, less within one turn.
                self.put(build, "update.ratio", median(
                    [u / f for u, f in zip(*times[build.name]) if f]))
                # 100 Mbit/s: 100 bits a microsecond, every frame with its framing.
                self.put(build, "update.wire_ms", int(values["wire_bytes"]) * 8 / 100 / 1000)
        finally:
            for key, sim in sims.items():
                if isinstance(sim, subprocess.Popen):
                    sim.terminate()
                    sim.wait()

    # The windows in process: instructions of one open, per show and paint.
    WINDOW_CASES = [("floor_dialog", "BM_Floor_Dialog", "*BM_Floor_Dialog*"),
                    ("knx_open", "BM_KNX_1024_Rows/save:0", "*Show_And_Paint*"),
                    ("modbus_open", "BM_Modbus_TCP_Full/save:0", "*Show_And_Paint*"),
                    ("opcua_open", "BM_OPC_UA_250_Rows/save:0", "*Show_And_Paint*"),
                    ("pargen_open", "BM_ParGen/save:0", "*Show_And_Paint*")]

    def windows(self):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        cases = self.WINDOW_CASES[:2] if self.quick else self.WINDOW_CASES
        for name, benchmark, toggle in cases:
            for build in self.builds:
                if not Path(build["window_benchmark"]).exists():
                    continue
                out = self.meter.out_file()
                run(["valgrind", "--tool=callgrind", "--toggle-collect=" + toggle,
                     "--callgrind-out-file=" + str(out), build["window_benchmark"],
                     "--benchmark_filter=^" + benchmark + "(/|$)",
                     "--benchmark_min_time=%s" % ("0.5" if self.quick else "6")], env=env)
                total = summary(out)
                # One wait for the window's exposure per show and paint (the window's
                # children call QWidget::show() too: 16 of them for the KNX table).
                calls = calls_of(out, "qWaitForWindowExposed")
                self.put(build, "window.%s" % name, total // calls if total and calls else None,
                         "%s (%s calls)" % (fmt(total // calls if total and calls else None),
                                            calls))

    # Peak memory of the large files: a 50 MB EDS file and a 50 MB CSV import.
    def memory(self):
        if self.quick:
            return
        eds = self.scratch / "big.eds"
        with open(eds, "w") as f:
            f.write("[Connection Manager]\n")
            size, n = 21, 1
            while size < 50 * 1024 * 1024:
                line = ('Connection%d = 0x04010002, 0x44640405, , , , , , , , , , , "Owner %d", '
                        '"", "20 04 24 64 2C 96 2C 64";\n' % (n, n))
                f.write(line)
                size += len(line)
                n += 1
        csv = self.scratch / "big.csv"
        with open(csv, "w") as f:
            line = ("Y;1.1.20;3/2/1;Write;Normal;None;0,5;N;N;N;Y;N;;0;No;2;0;m\n")
            f.write(line * (50 * 1024 * 1024 // len(line)))
        for build in self.builds:
            self.put(build, "memory.eds_file_kb", eds.stat().st_size // 1024)
            self.put(build, "memory.eds_peak_kb",
                     self.meter.peak_rss_kb([build["gx114"], "eds-connections", str(eds)]))
            dst = self.scratch / ("csv-" + build.name)
            shutil.rmtree(dst, ignore_errors=True)
            dst.mkdir()
            self.put(build, "memory.csv_file_kb", csv.stat().st_size // 1024)
            self.put(build, "memory.csv_peak_kb", self.meter.peak_rss_kb(
                [build["gx114"], "table", "import", str(dst), "KNX_SetAccess.xml", str(csv)]))
        eds.unlink()
        csv.unlink()


def calls_of(path, name):
    """How many times functions whose name contains `name` were called, from the callgrind file
    (the calls= lines under each cfn= of such a function)."""
    names = {}
    calls = 0
    target = None
    try:
        lines = Path(path).read_text(errors="replace").splitlines()
    except OSError:
        return 0
    for line in lines:
        if line.startswith("cfn="):
            match = re.match(r"cfn=\((\d+)\)(?: (.*))?", line)
            if match:
                if match.group(2):
                    names[match.group(1)] = match.group(2)
                target = names.get(match.group(1), "")
            continue
        if line.startswith("fn="):
            match = re.match(r"fn=\((\d+)\)(?: (.*))?", line)
            if match and match.group(2):
                names[match.group(1)] = match.group(2)
            target = None
            continue
        if line.startswith("calls=") and target is not None and name in target:
            calls += int(line.split("=")[1].split()[0])
            target = None
    return calls


def start_xvfb():
    if not shutil.which("Xvfb"):
        return None, None
    display = 90
    while Path("/tmp/.X11-unix/X%d" % display).exists() or Path("/tmp/.X%d-lock" %
                                                                 display).exists():
        display += 1
    process = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "1280x1024x24",
                                "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    for _ in range(100):
        if Path("/tmp/.X11-unix/X%d" % display).exists():
            return process, ":%d" % display
        time.sleep(0.1)
    process.terminate()
    return None, None


def fmt(value):
    if value is None:
        return "-"
    if isinstance(value, float):
        return "%.2f" % value
    if isinstance(value, int) and value >= 100000:
        return "%.2f M" % (value / 1e6)
    return str(value)


# --- the page -------------------------------------------------------------------------------

def M(value):
    if value is None:
        return "-"
    return ("%.2f M" if value < 10e6 else "%.1f M") % (value / 1e6)


def R(value):
    return "-" if value is None else "%.2f" % value


def tables(report, build_names, elapsed_s, mode):
    """The generated parts of the page, by their marker in the template."""
    f = report.figures
    ats = ["%d/%d" % fr for fr in report.fractions]
    heads = " | ".join(ats)
    parts = {}

    def per_build(title_rows):
        return "\n".join(title_rows)

    # Start-up.
    rows = ["| build | platform | floor | first paint | first complete frame (paints) | "
            "complete / floor | above the floor |", "|---|---|---|---|---|---|---|"]
    for name in build_names:
        for platform in ("offscreen", "xcb"):
            g = f[name]
            floor = g.get("startup.%s.floor" % platform)
            frame = g.get("startup.%s.complete_frame" % platform)
            if floor is None:
                continue
            rows.append("| %s | %s | %s | %s | %s (%s) | %s | %s |" % (
                name, platform, M(floor), M(g.get("startup.%s.first_paint" % platform)),
                M(frame), g.get("startup.%s.paints" % platform), R(ratio(frame, floor)),
                M(frame - floor if frame and floor else None)))
    for name in build_names:
        g = f[name]
        if g.get("startup.rss.floor"):
            rows.append("| %s | peak RSS | %.1f MB | | %.1f MB | %s | |" % (
                name, g["startup.rss.floor"] / 1024, g["startup.rss.configurator"] / 1024,
                R(ratio(g["startup.rss.configurator"], g["startup.rss.floor"]))))
    parts["startup"] = "\n".join(rows)

    # Check.
    rows = ["| build | figure | %s | cost(2n)/cost(n) |" % heads,
            "|---|---|" + "---|" * len(ats) + "---|"]
    for name in build_names:
        g = f[name]
        whole = [g.get("check.whole." + a) for a in ats]
        floor = [g.get("floor.whole." + a) for a in ats]
        command = [g.get("check.command." + a) for a in ats]
        parse = [g.get("floor.parse." + a) for a in ats]
        rows.append("| %s | `gx114 check`, whole process | %s | %s |" % (
            name, " | ".join(M(v) for v in whole), " ".join(R(v) for v in growth(whole))))
        rows.append("| %s | floor: `load_file`, whole process | %s | |" % (
            name, " | ".join(M(v) for v in floor)))
        rows.append("| %s | **whole / floor** | %s | |" % (
            name, " | ".join("**%s**" % R(ratio(a, b)) for a, b in zip(whole, floor))))
        rows.append("| %s | the command alone / the parse alone | %s | |" % (
            name, " | ".join(R(ratio(a, b)) for a, b in zip(command, parse))))
    parts["check"] = "\n".join(rows)

    # Import.
    rows = ["| build | table | figure | %s | cost(2n)/cost(n) |" % heads,
            "|---|---|---|" + "---|" * len(ats) + "---|"]
    for name in build_names:
        g = f[name]
        for table, *_ in Report.IMPORT_TABLES:
            whole = [g.get("import.%s.whole.%s" % (table, a)) for a in ats]
            floor = [g.get("import.%s.floor_whole.%s" % (table, a)) for a in ats]
            command = [g.get("import.%s.command.%s" % (table, a)) for a in ats]
            parse = [g.get("import.%s.floor_parse.%s" % (table, a)) for a in ats]
            rows.append("| %s | %s | whole process | %s | %s |" % (
                name, table, " | ".join(M(v) for v in whole),
                " ".join(R(v) for v in growth(whole))))
            rows.append("| %s | %s | **whole / floor** | %s | |" % (
                name, table, " | ".join("**%s**" % R(ratio(a, b)) for a, b in zip(whole, floor))))
            rows.append("| %s | %s | command / parse | %s | %s |" % (
                name, table, " | ".join(R(ratio(a, b)) for a, b in zip(command, parse)),
                " ".join(R(v) for v in growth(command))))
    parts["import"] = "\n".join(rows)

    # Diff.
    rows = ["| build | figure | %s | cost(2n)/cost(n) |" % heads,
            "|---|---|" + "---|" * len(ats) + "---|"]
    for name in build_names:
        g = f[name]
        diff = [g.get("diff.whole." + a) for a in ats]
        check = [g.get("check.whole." + a) for a in ats]
        rows.append("| %s | `gx114 diff`, whole process | %s | %s |" % (
            name, " | ".join(M(v) for v in diff), " ".join(R(v) for v in growth(diff))))
        rows.append("| %s | **diff / check** | %s | |" % (
            name, " | ".join("**%s**" % R(ratio(a, b)) for a, b in zip(diff, check))))
        if g.get("diff.memory.peak_kb"):
            rows.append("| %s | peak RSS of two large KNX documents / their size | %.1f MB / "
                        "%.1f MB = **%s** | | | | |" % (
                            name, g["diff.memory.peak_kb"] / 1024,
                            g["diff.memory.files_kb"] / 1024,
                            R(ratio(g["diff.memory.peak_kb"], g["diff.memory.files_kb"]))))
    parts["diff"] = "\n".join(rows)

    # Actions.
    rows = ["| build | action | %s | cost(2n)/cost(n) |" % heads,
            "|---|---|" + "---|" * len(ats) + "---|"]
    for name in build_names:
        g = f[name]
        for action in ("map", "export.gsdml", "export.eds", "export.mib", "export.ede",
                       "export.nodeset", "ede-objects", "compile", "pull"):
            costs = [g.get("%s.%s" % (action, a)) for a in ats]
            if all(c is None for c in costs):
                continue
            rows.append("| %s | `%s` | %s | %s |" % (
                name, action.replace(".", " "), " | ".join(M(v) for v in costs),
                " ".join(R(v) for v in growth(costs))))
    parts["actions"] = "\n".join(rows)

    # Compile.
    rows = ["| build | `--version` | `compile` | ratio | wall, on disk (ms) | wall, in memory (ms) |",
            "|---|---|---|---|---|---|"]
    for name in build_names:
        g = f[name]
        v, c = g.get("compile250.version"), g.get("compile250.compile")

        def wall(place):
            a = g.get("compile250.wall.%s.version_ms" % place)
            b = g.get("compile250.wall.%s.compile_ms" % place)
            return "-" if a is None else "%.1f / %.1f = %s" % (a, b, R(ratio(b, a)))

        rows.append("| %s | %s | %s | **%s** | %s | %s |" % (
            name, M(v), M(c), R(ratio(c, v)), wall("disk"), wall("memory")))
    parts["compile"] = "\n".join(rows)

    # Update.
    rows = ["| build | requests | `gx114 update` | bare exchange | **update / bare, median of "
            "the turns** | 100 Mbit/s wire, framing counted | update / wire |",
            "|---|---|---|---|---|---|---|"]
    for name in build_names:
        g = f[name]
        if g.get("update.ms") is None:
            continue
        rows.append("| %s | %d | %.1f ms | %.1f ms | **%s** | %.1f ms | %s |" % (
            name, g["update.requests"], g["update.ms"], g["update.floor_ms"],
            R(g.get("update.ratio")), g["update.wire_ms"],
            R(ratio(g["update.ms"], g["update.wire_ms"]))))
    parts["update"] = "\n".join(rows)

    # Windows.
    rows = ["| build | floor dialog | KNX 1024 rows open | Modbus TCP 2 x 512 open | "
            "OPC UA 250 open | parameter window open | KNX open / floor |",
            "|---|---|---|---|---|---|---|"]
    for name in build_names:
        g = f[name]
        rows.append("| %s | %s | %s | %s | %s | %s | %s |" % (
            name, M(g.get("window.floor_dialog")), M(g.get("window.knx_open")),
            M(g.get("window.modbus_open")), M(g.get("window.opcua_open")),
            M(g.get("window.pargen_open")),
            R(ratio(g.get("window.knx_open"), g.get("window.floor_dialog")))))
    parts["windows"] = "\n".join(rows)

    # Memory.
    rows = ["| build | file | peak RSS | file | ratio |", "|---|---|---|---|---|"]
    for name in build_names:
        g = f[name]
        for key, label in (("eds", "`gx114 eds-connections`, 50 MB EDS file"),
                           ("csv", "`gx114 table import`, 50 MB CSV file (KNX)")):
            peak, size = g.get("memory.%s_peak_kb" % key), g.get("memory.%s_file_kb" % key)
            if peak:
                rows.append("| %s | %s | %.1f MB | %.1f MB | %s |" % (
                    name, label, peak / 1024, size / 1024, R(ratio(peak, size))))
    parts["memory"] = "\n".join(rows)
    parts["goals"] = goals(f[build_names[-1]], ats)
    return parts


def goals(g, ats):
    """Where each goal stands with the last build measured: the figure, the goal, met or by
    how much it is missed."""
    rows = ["| goal | measured | goal | met |", "|---|---|---|---|"]

    def add(label, values, limit, shown=None):
        values = [v for v in values if v is not None]
        if not values:
            rows.append("| %s | not measured | %s | - |" % (label, limit))
            return
        worst = max(values)
        met = "yes" if worst <= limit else "**no** (%.2f, %+.0f %%)" % (
            worst, (worst / limit - 1) * 100)
        rows.append("| %s | %s | %s | %s |" % (
            label, shown or ("at most %.2f" % worst), limit, met))

    last = ats[-1]
    for platform, label in (("offscreen", "offscreen"), ("xcb", "X11 (Xvfb)")):
        floor = g.get("startup.%s.floor" % platform)
        frame = g.get("startup.%s.complete_frame" % platform)
        if floor and frame:
            add("first complete frame / floor, %s" % label, [frame / floor], 1.4,
                "%s / %s = %.2f" % (M(frame), M(floor), frame / floor))
            above = (frame - floor) / 1e6
            rows.append("| first complete frame above the floor, %s | %.1f M | 25 M | %s |" % (
                label, above, "yes" if above <= 25 else "**no** (%.1f M over)" % (above - 25)))
    if g.get("startup.rss.floor"):
        add("peak RSS at start / floor", [ratio(g["startup.rss.configurator"],
                                                g["startup.rss.floor"])], 1.3)
    add("`gx114 check` / `load_file` floor, whole processes, all of the limits",
        [ratio(g.get("check.whole." + last), g.get("floor.whole." + last))], 2.0)
    add("`gx114 table import` / floor, whole processes, 1/8 to all",
        [ratio(g.get("import.%s.whole.%s" % (t[0], a)), g.get("import.%s.floor_whole.%s" %
                                                               (t[0], a)))
         for t in Report.IMPORT_TABLES for a in ats], 3.0)
    add("`gx114 table import`, the command / the parse, 1/8 to all",
        [ratio(g.get("import.%s.command.%s" % (t[0], a)), g.get("import.%s.floor_parse.%s" %
                                                                 (t[0], a)))
         for t in Report.IMPORT_TABLES for a in ats], 3.0)
    diff = [g.get("diff.whole." + a) for a in ats]
    add("`gx114 diff` grows linearly: cost(2n)/cost(n)", growth(diff), 2.3)
    add("`gx114 diff` / `gx114 check`, all of the limits",
        [ratio(g.get("diff.whole." + last), g.get("check.whole." + last))], 3.0)
    if g.get("diff.memory.peak_kb"):
        add("`gx114 diff` of two large documents: peak RSS / the two files",
            [ratio(g["diff.memory.peak_kb"], g["diff.memory.files_kb"])], 3.0)
    linear = []
    for action in ("map", "export.gsdml", "export.eds", "export.mib", "export.ede",
                   "export.nodeset", "ede-objects", "compile", "pull"):
        linear += growth([g.get("%s.%s" % (action, a)) for a in ats])
    linear += growth([g.get("check.whole." + a) for a in ats])
    add("every other action grows linearly: cost(2n)/cost(n)", linear, 2.3)
    add("`gx114 compile`, 250 variables / `gx114 --version` (instructions)",
        [ratio(g.get("compile250.compile"), g.get("compile250.version"))], 1.5)
    add("`gx114 update` over loopback / the bare exchange of the same datagrams",
        [g.get("update.ratio")], 3.0)
    for key, label in (("eds", "`gx114 eds-connections` of a 50 MB file: peak RSS / file"),
                       ("csv", "`gx114 table import` of a 50 MB CSV file: peak RSS / file")):
        if g.get("memory.%s_peak_kb" % key):
            add(label, [ratio(g["memory.%s_peak_kb" % key], g["memory.%s_file_kb" % key])],
                2.0)
    return "\n".join(rows)


def write_doc(report, builds, elapsed_s, mode):
    template = (ROOT / "benchmarks" / "performance_template.md").read_text()
    names = [b.name for b in builds]
    parts = tables(report, names, elapsed_s, mode)
    measured = ", ".join("%s: commit %s" % (b.name, b.commit) for b in builds)
    parts["provenance"] = (
        "Every figure below was printed by `benchmarks/performance_report.py` (%s run, %d s) "
        "on %s; %s." % (mode, elapsed_s, time.strftime("%Y-%m-%d"), measured))
    text = template
    for key, value in parts.items():
        text = text.replace("@@%s@@" % key, value)
    (ROOT / "docs" / "performance.md").write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--before")
    parser.add_argument("--before-bin", help="the bin folder of a build of --before already made")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--write-doc", action="store_true")
    parser.add_argument("--only", default=",".join(SECTIONS))
    parser.add_argument("--json", help="also write the figures to FILE")
    parser.add_argument("--from-json", help="write the page from the figures of an earlier run")
    args = parser.parse_args()
    only = args.only.split(",")
    if args.from_json:
        saved = json.loads(Path(args.from_json).read_text())
        builds = [Build(name, bin_dir, commit) for name, bin_dir, commit in saved["builds"]]
        report = Report(builds, None, saved["mode"] == "quick", None)
        report.figures = saved["figures"]
        write_doc(report, builds, saved["elapsed"], saved["mode"])
        return
    started = time.time()
    scratch = Path(tempfile.mkdtemp(prefix="performance_report."))
    try:
        builds = []
        if args.before and args.before_bin:
            builds.append(Build("before", args.before_bin, git_commit(args.before)))
        elif args.before:
            log("building %s in %s" % (args.before, scratch))
            builds.append(Build("before", build_revision(args.before, scratch),
                                git_commit(args.before)))
        builds.append(Build("after", Path(args.build) / "bin", git_commit()))
        report = Report(builds, Meter(scratch), args.quick, scratch)
        steps = [("startup", report.startup), ("check", report.check),
                 ("import", report.table_import), ("diff", report.diff),
                 ("actions", report.actions), ("compile", report.compile),
                 ("update", report.update), ("windows", report.windows),
                 ("memory", report.memory)]
        for name, step in steps:
            if name in only:
                log("%s (%.0f s)" % (name, time.time() - started))
                step()
        elapsed = time.time() - started
        log("done in %.0f s" % elapsed)
        mode = "quick" if args.quick else "full"
        if args.json:
            Path(args.json).write_text(json.dumps({
                "figures": report.figures, "elapsed": elapsed, "mode": mode,
                "builds": [[b.name, str(b.bin), b.commit] for b in builds]}, indent=1))
        if args.write_doc:
            write_doc(report, builds, elapsed, mode)
    finally:
        if args.before and not args.before_bin:
            run(["git", "-C", str(ROOT), "worktree", "remove", "--force",
                 str(scratch / "tree")])
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
