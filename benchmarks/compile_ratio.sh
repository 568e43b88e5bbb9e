#!/bin/sh
# Cost of `gx114 compile` of a 250-variable configuration against `gx114 --version`, as whole
# processes: instructions (callgrind) and the median wall time of 20 runs.
# Usage: benchmarks/compile_ratio.sh [BUILD_BIN_DIR]   (default build/bin)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The configuration: the parameter defaults and 250 enabled Int32 variables.
conf="$out/conf"
mkdir -p "$conf"
{
    printf '<OPC_UA_Server><OPC_UA_Server_Variables>'
    i=0
    while [ $i -lt 250 ]; do
        printf '<row Enable="Y" Type="Int32" Position="%d" Length="4" Name="var%d" ReadWrite="Read/Write" Mnemonic="m%d"/>' \
            $((i * 4)) $i $i
        i=$((i + 1))
    done
    printf '</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->'
} >"$conf/OPC_UA_Server.xml"
"$bin/gx114" compile "$conf"

instructions() { # command...
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$@" >/dev/null 2>&1
    sed -n 's/^summary: //p' "$out/cg"
}

elapsed_us() { # command...
    start=$(date +%s%N)
    "$@" >/dev/null
    echo $((($(date +%s%N) - start) / 1000))
}

median_ms() { # file of microseconds, one a line
    sort -n "$1" | sed -n 10p | awk '{ printf "%.2f", $1 / 1000 }'
}

version=$(instructions "$bin/gx114" --version)
compile=$(instructions "$bin/gx114" compile "$conf")
echo "instructions: --version $version, compile $compile, ratio" \
    "$(echo "scale=2; $compile / $version" | bc)"

# Wall time. compile ends with the fsync of its two images and of their folder, which on a disk
# shared with other jobs can cost more than the whole of --version: the configuration is timed
# where mktemp puts it (on disk) and, when there is a /dev/shm, in memory, where the fsync costs
# next to nothing and what is left is the work of the process. The two commands take turns, so
# that both meet the same load of the machine.
wall() { # label, configuration folder
    : >"$out/version.us"
    : >"$out/compile.us"
    for _ in $(seq 20); do
        elapsed_us "$bin/gx114" --version >>"$out/version.us"
        elapsed_us "$bin/gx114" compile "$2" >>"$out/compile.us"
    done
    v=$(median_ms "$out/version.us")
    c=$(median_ms "$out/compile.us")
    echo "median wall time (ms, $1): --version $v, compile $c, ratio" \
        "$(echo "scale=2; $c / $v" | bc)"
}
wall "on disk" "$conf"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    shm=$(mktemp -d /dev/shm/compile_ratio.XXXXXX)
    trap 'rm -rf "$out" "$shm"' EXIT
    cp "$conf/OPC_UA_Server.xml" "$shm/"
    "$bin/gx114" compile "$shm"
    wall "in memory" "$shm"
fi
