#!/bin/sh
# Wall time of a full update of one simulated gateway on loopback (firmware and configuration,
# with read-back) against the time a 100 Mbit/s link needs for the same bytes (every byte
# written, then read back; headers not counted). With DROP the simulator ignores every
# DROP-th request: each loss then costs one retransmission timeout.
# Usage: benchmarks/update_link.sh [BUILD_BIN_DIR [FIRMWARE_KB [RUNS [DROP]]]]
#        (default build/bin, 480 (the whole firmware area), 7, 0)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
firmware_kb=${2:-480}
runs=${3:-7}
drop=${4:-0}
out=$(mktemp -d)
sim=""
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$out"
}
trap cleanup EXIT

. "$(dirname "$0")/update_workspace.sh"
make_update_workspace "$firmware_kb" 250

"$bin/gx114-sim" --bind 127.0.0.1 --port 0 --port-file "$out/sim.port" --dir "$out/sim" \
    --idle-exit 600 --drop "$drop" >"$out/sim.log" 2>&1 &
sim=$!
while [ ! -s "$out/sim.port" ]; do sleep 0.05; done
device="127.0.0.1:$(cat "$out/sim.port")"

"$bin/gx114" compile "$conf" >/dev/null
bytes=$((firmware_kb * 1024 + $(stat -c %s "$conf/bin/bank1.bin") + $(stat -c %s "$conf/bin/bank2.bin")))
: >"$out/times"
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$bin/gx114" update "$conf" --no-backup --device "$device" >/dev/null 2>&1 || { echo "update failed" >&2; exit 1; }
    echo $((($(date +%s%N) - start) / 1000)) >>"$out/times"
done
median=$(sort -n "$out/times" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
# Written and read back: twice the bytes, 8 bits each, at 100 Mbit/s (100 bits a microsecond).
link_us=$((bytes * 2 * 8 / 100))
lost="no request lost"
[ "$drop" -gt 0 ] && lost="every ${drop}th request lost"
echo "$bytes bytes written and read back ($lost): median $median us of $runs runs;" \
    "100 Mbit/s needs $link_us us; ratio $(echo "scale=2; $median / $link_us" | bc)"
