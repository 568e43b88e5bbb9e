#!/bin/sh
# Wall time of `gx114 update` of one simulated gateway against ten at once, every simulator on
# loopback (127.0.0.1, a free port each): firmware and configuration with read-back, the
# median of RUNS runs each. Ten gateways are timed with --jobs 10 (all at once) and with the
# default number of updates at once. With DROP the simulators ignore every DROP-th request, so
# that the uploaders spend their time waiting for replies, as on a slow network.
# Usage: benchmarks/update_parallel.sh [BUILD_BIN_DIR [FIRMWARE_KB [RUNS [DROP]]]]
#        (default build/bin, 256, 5, 0)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
firmware_kb=${2:-256}
runs=${3:-5}
drop=${4:-0}
out=$(mktemp -d)
sims=""
cleanup() {
    for pid in $sims; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$out"
}
trap cleanup EXIT

# The workspace: the uploader, a firmware image and a configuration with a few variables.
. "$(dirname "$0")/update_workspace.sh"
make_update_workspace "$firmware_kb" 100

# Ten simulators, each on a free loopback port.
devices=""
n=1
while [ $n -le 10 ]; do
    "$bin/gx114-sim" --bind 127.0.0.1 --port 0 --port-file "$out/sim$n.port" \
        --dir "$out/sim$n" --idle-exit 600 --drop "$drop" >"$out/sim$n.log" 2>&1 &
    sims="$sims $!"
    while [ ! -s "$out/sim$n.port" ]; do sleep 0.05; done
    devices="$devices --device 127.0.0.1:$(cat "$out/sim$n.port")"
    n=$((n + 1))
done
one=$(echo "$devices" | awk '{ print $1, $2 }')

elapsed_ms() { # command...
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    echo $((($(date +%s%N) - start) / 1000000))
}

median() { # numbers, one a line, on standard input
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

time_runs() { # label, arguments of gx114 update after DIR
    label=$1
    shift
    : >"$out/times"
    for _ in $(seq "$runs"); do
        # shellcheck disable=SC2086
        elapsed_ms "$bin/gx114" update "$conf" --no-backup "$@" >>"$out/times"
    done
    echo "$label: median $(median <"$out/times") ms of $runs runs ($(tr '\n' ' ' <"$out/times")ms)"
}

"$bin/gx114" compile "$conf"
lost="no request lost"
[ "$drop" -gt 0 ] && lost="every ${drop}th request lost"
echo "firmware $firmware_kb KB, bank1 2048 bytes, bank2 $(stat -c %s "$conf/bin/bank2.bin") bytes;" \
    "$(nproc) cores; $lost"
# shellcheck disable=SC2086
time_runs "1 gateway" $one
# shellcheck disable=SC2086
time_runs "10 gateways, --jobs 10" $devices --jobs 10
# shellcheck disable=SC2086
time_runs "10 gateways, default --jobs" $devices
