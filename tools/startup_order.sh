#!/bin/sh
# Writes src/app/startup_order.txt: the configurator's own functions that run from its start
# to its first paint (a fresh workspace, offscreen), which the link places side by side so
# that the start maps few blocks of the program's code. Run it after changes to what the
# start does, on a build of the default preset.
# Usage: tools/startup_order.sh [BUILD_BIN_DIR]   (default build/bin)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-build/bin}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# A fresh workspace: the configurator's workspace is the folder of its executable. Under
# callgrind the first paint comes within a few seconds; the run is stopped well after it.
cp "$bin/gx114-configurator" "$out/"
QT_QPA_PLATFORM=offscreen timeout -s TERM 60 valgrind --tool=callgrind --demangle=no \
    --callgrind-out-file="$out/profile" "$out/gx114-configurator" >/dev/null 2>&1 || true

# Every function of the executable in the profile, by its linker (mangled) name: "fn=" lines
# belong to the object of the last "ob=", "cfn=" lines to that of the last "cob=" (or "ob=").
# Names are given once with their number, later by the number alone. Addresses without a name
# (the calls through the procedure linkage table) and "(below main)" are left out.
awk '
    function split_ref(line, parts,   m) {
        # "(12) name" or "(12)"
        m = index(line, ")")
        parts["id"] = substr(line, 2, m - 2)
        parts["name"] = substr(line, m + 2)
    }
    /^ob=/  { split_ref(substr($0, 4), p); if (p["name"] != "") obs[p["id"]] = p["name"]
              ob = obs[p["id"]]; cob = ""; next }
    /^cob=/ { split_ref(substr($0, 5), p); if (p["name"] != "") obs[p["id"]] = p["name"]
              cob = obs[p["id"]]; next }
    /^c?fn=/ {
        called = substr($0, 1, 1) == "c"
        split_ref(substr($0, called ? 5 : 4), p)
        if (p["name"] != "") fns[p["id"]] = p["name"]
        object = called && cob != "" ? cob : ob
        if (!called) cob = ""
        if (object ~ /\/gx114-configurator$/) {
            name = fns[p["id"]]
            sub(/'"'"'[0-9]+$/, "", name)   # callgrind numbers recursion levels: f'"'"'2
            print name
        }
    }
' "$out/profile" | grep -v -e '^0x' -e '^(below main)$' | LC_ALL=C sort -u >"$root/src/app/startup_order.txt"
echo "$(wc -l <"$root/src/app/startup_order.txt") functions in src/app/startup_order.txt"
