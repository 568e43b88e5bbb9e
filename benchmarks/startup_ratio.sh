#!/bin/sh
# Start-up cost of the configurator against the floor (a bare Qt window with one label):
# instructions until the event loop starts (callgrind, offscreen, fresh workspace) and peak RSS.
# Usage: benchmarks/startup_ratio.sh [BUILD_BIN_DIR]   (default build/bin)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

# A fresh workspace: the configurator's workspace is the folder of its executable.
mkdir -p "$out/ws"
cp "$bin/gx114-configurator" "$out/ws/"

# Instructions until QCoreApplication::exec is entered: the profile is dumped there, then the
# program is stopped.
instructions() { # name program
    valgrind --tool=callgrind --dump-before='QCoreApplication::exec*' \
        --callgrind-out-file="$out/$1.%p" "$2" >/dev/null 2>&1 &
    pid=$!
    while ! ls "$out/$1".*.1 >/dev/null 2>&1; do
        sleep 1
        kill -0 "$pid" 2>/dev/null || break
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sed -n 's/^summary: //p' "$out/$1".*.1
}

# Peak resident set of a run stopped two seconds after its start.
peak_rss_kb() { # program
    /usr/bin/time -f '%M' -o "$out/rss" timeout -s TERM 2 "$1" >/dev/null 2>&1 || true
    tail -n 1 "$out/rss"
}

floor=$(instructions floor "$bin/startup_floor")
configurator=$(instructions configurator "$out/ws/gx114-configurator")
floor_rss=$(peak_rss_kb "$bin/startup_floor")
configurator_rss=$(peak_rss_kb "$out/ws/gx114-configurator")
echo "instructions: floor $floor, configurator $configurator, ratio" \
    "$(echo "scale=2; $configurator / $floor" | bc)"
echo "peak RSS (kB): floor $floor_rss, configurator $configurator_rss, ratio" \
    "$(echo "scale=2; $configurator_rss / $floor_rss" | bc)"
