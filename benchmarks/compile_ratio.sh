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

median_ms() { # command...
    for _ in $(seq 20); do
        start=$(date +%s%N)
        "$@" >/dev/null
        echo $((($(date +%s%N) - start) / 1000))
    done | sort -n | sed -n 10p | awk '{ printf "%.2f", $1 / 1000 }'
}

version=$(instructions "$bin/gx114" --version)
compile=$(instructions "$bin/gx114" compile "$conf")
echo "instructions: --version $version, compile $compile, ratio" \
    "$(echo "scale=2; $compile / $version" | bc)"
echo "median wall time (ms): --version $(median_ms "$bin/gx114" --version)," \
    "compile $(median_ms "$bin/gx114" compile "$conf")"
