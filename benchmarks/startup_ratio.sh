#!/bin/sh
# Start-up cost of the configurator against the floor (a bare Qt window with one label):
# instructions until the main window's first paint has been flushed (callgrind, fresh
# workspace), on the offscreen platform and on X11 (xcb, on an Xvfb server of its own on a
# free display), and peak RSS (offscreen).
# Usage: benchmarks/startup_ratio.sh [BUILD_BIN_DIR]   (default build/bin)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
out=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$out"
}
trap cleanup EXIT

# A fresh workspace: the configurator's workspace is the folder of its executable.
mkdir -p "$out/ws"
cp "$bin/gx114-configurator" "$out/ws/"

# Instructions from the loader to the end of the first paint and flush of a window: the
# profile is dumped when QWidgetRepaintManager::paintAndFlush returns the first time, then the
# program is stopped.
instructions() { # name program
    valgrind --tool=callgrind --dump-after='QWidgetRepaintManager::paintAndFlush()' \
        --callgrind-out-file="$out/$1.%p" "$2" >/dev/null 2>&1 &
    pid=$!
    while ! ls "$out/$1".*.1 >/dev/null 2>&1; do
        sleep 1
        kill -0 "$pid" 2>/dev/null || break
    done
    sleep 1 # the dump is written whole
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sed -n 's/^summary: //p' "$out/$1".*.1
    rm -f "$out/$1".*
}

# Peak resident set of a run stopped two seconds after its start.
peak_rss_kb() { # program
    /usr/bin/time -f '%M' -o "$out/rss" timeout -s TERM 2 "$1" >/dev/null 2>&1 || true
    tail -n 1 "$out/rss"
}

compare() { # platform
    floor=$(instructions floor "$bin/startup_floor")
    rm -rf "$out/ws/"*.xml "$out/ws/LANGUAGE" "$out/ws/MASTER" "$out/ws/PROJECTS"
    configurator=$(instructions configurator "$out/ws/gx114-configurator")
    echo "$1: instructions to the first paint: floor $floor, configurator $configurator," \
        "ratio $(echo "scale=2; $configurator / $floor" | bc)," \
        "above the floor $(echo "scale=1; ($configurator - $floor) / 1000000" | bc) M"
}

QT_QPA_PLATFORM=offscreen
export QT_QPA_PLATFORM
compare offscreen

# An X server of its own on the first free display from :90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
while [ ! -e "/tmp/.X11-unix/X$display" ]; do sleep 0.1; done
QT_QPA_PLATFORM=xcb DISPLAY=":$display" compare xcb
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
xvfb=""

QT_QPA_PLATFORM=offscreen
floor_rss=$(peak_rss_kb "$bin/startup_floor")
configurator_rss=$(peak_rss_kb "$out/ws/gx114-configurator")
echo "peak RSS (kB): floor $floor_rss, configurator $configurator_rss, ratio" \
    "$(echo "scale=2; $configurator_rss / $floor_rss" | bc)"
