#!/bin/sh
# Wall time of `gx114 update` reading a --devices file of N gateways whose last line names the
# first one again: the arguments are read and the duplicate found, nothing is compiled or sent
# (the run ends with its usage error). The addresses are loopback ones (127.x.y.z), so that no
# packet could leave the computer even if the duplicate were missed.
# Usage: benchmarks/update_devices_file.sh [BUILD_BIN_DIR [N...]]
#        (default build/bin, 10000 30000 100000)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
[ $# -gt 0 ] && shift
sizes=${*:-10000 30000 100000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/ws/PROJECTS/A"
for n in $sizes; do
    awk -v n="$n" 'BEGIN {
        for (i = 0; i < n; ++i)
            printf "127.%d.%d.%d:2008\n", 1 + int(i / 65536), int(i / 256) % 256, i % 256
        print "127.1.0.0:2008"
    }' >"$out/fleet.txt"
    start=$(date +%s%N)
    "$bin/gx114" update "$out/ws/PROJECTS/A" --no-backup --devices "$out/fleet.txt" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "$n devices: $(((end - start) / 1000000)) ms"
done
