#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds with the
# default preset. Sourced by configurator.sh and test.sh; GX_SANITIZE=1 selects the
# sanitizer build instead.
set -euo pipefail

GX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The build's libraries and tools, smilint (smitools) that the MIB tests run, and the toolkit's
# own translations (qt6-translations-l10n: standard buttons and dialogs in the chosen language),
# and the program's font that the windows are designed and tested for (fonts-dejavu-core);
# for the benchmarks (docs/performance.md): valgrind's instruction counts, an X server for the
# start-up on X11, bc for their ratios; cmark-gfm, which builds the user guide's HTML.
GX_PACKAGES=(cmake g++ make qt6-base-dev libgl1-mesa-dev libpugixml-dev libcsv-dev
             libgtest-dev libbenchmark-dev smitools lld qt6-translations-l10n fonts-dejavu-core
             valgrind xvfb bc cmark-gfm)

# The packages of the list given that are not installed yet.
gx_missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

# Installs the packages given from Debian (as root, or with sudo); fails as apt-get fails.
gx_apt_install() {
    [ $# -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: $*"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

gx_install_packages() {
    local missing
    mapfile -t missing < <(gx_missing_packages "${GX_PACKAGES[@]}")
    gx_apt_install "${missing[@]}"
}

# The checkers from the field that tests run on generated files (tools/checkers/package.json:
# the npm "canopen" EDS parser, and the SNMPv2 base modules that smilint imports, which the npm
# package "net-snmp" carries and Debian's smitools lacks), installed from the lock file whenever
# node_modules is missing or older than it. Node.js and npm come from
# Debian only when the machine has no npm: a Node.js from elsewhere brings its own npm, which
# Debian's npm package conflicts with. Install scripts are not run (the parser is plain
# JavaScript). A failure here is reported and left to the tests that need the checkers.
GX_CHECKER_PACKAGES=(nodejs npm)
# The platform's checkers of what an install carries (tests/install): the desktop entry's and
# the AppStream metadata's validators, dpkg-shlibdeps for the package's dependencies, lintian,
# and groff that checks the generated manual pages; Debian's ansible-core, which runs the
# playbooks of the collection in ansible/ against device simulators (tests/ansible).
GX_INSTALL_CHECKER_PACKAGES=(desktop-file-utils appstream dpkg-dev lintian groff-base
                             ansible-core)

gx_install_checkers() {
    local missing
    mapfile -t missing < <(gx_missing_packages "${GX_INSTALL_CHECKER_PACKAGES[@]}")
    gx_apt_install "${missing[@]}" || echo "warning: ${missing[*]} could not be installed"
    if ! command -v npm >/dev/null 2>&1; then
        gx_apt_install "${GX_CHECKER_PACKAGES[@]}" ||
            echo "warning: Node.js and npm could not be installed"
    fi
    command -v npm >/dev/null 2>&1 || return 0
    local lock="$GX_ROOT/tools/checkers/package-lock.json"
    local installed="$GX_ROOT/tools/checkers/node_modules/.package-lock.json"
    [ -f "$installed" ] && [ ! "$lock" -nt "$installed" ] && return 0
    (cd "$GX_ROOT/tools/checkers" && npm ci --ignore-scripts --no-audit --no-fund) ||
        echo "warning: the npm checkers in tools/checkers could not be installed"
}

# Builds with the preset: the targets given, or everything (the tests and benchmarks too) when
# none is given.
gx_build() {
    local preset=default
    [ "${GX_SANITIZE:-0}" = "1" ] && preset=sanitize
    GX_PRESET=$preset
    cd "$GX_ROOT"
    cmake --preset "$preset" >/dev/null
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build --preset "$preset" "${targets[@]}"
}

# The OPC UA stack (npm package node-opcua, pinned in tools/opcua-server/package-lock.json) for
# the device simulator's OPC UA server and for the tests that load NodeSet files and read the
# served variables: node and npm from Debian when the machine has none, then the locked
# packages whenever node_modules is missing or older than the lock file.
gx_install_opcua_server() {
    local dir="$GX_ROOT/tools/opcua-server"
    if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        gx_apt_install nodejs npm
    fi
    if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
       [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    fi
}
