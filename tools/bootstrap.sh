#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds with the
# default preset. Sourced by configurator.sh and test.sh; GX_SANITIZE=1 selects the
# sanitizer build instead.
set -euo pipefail

GX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GX_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl1-mesa-dev libpugixml-dev
             libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
             smitools)

gx_install_packages() {
    local missing=()
    for p in "${GX_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

gx_build() {
    local preset=default
    [ "${GX_SANITIZE:-0}" = "1" ] && preset=sanitize
    GX_PRESET=$preset
    cd "$GX_ROOT"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
}
