#!/bin/bash
# How the command-line actions grow with the size of what they read: `check`, `map`,
# `ede-objects`, `eds-connections` and every `export` on configurations whose every rule-table
# document holds 1/8, 1/4, 1/2 and all of its row limit (benchmarks/full_configuration.cpp),
# and on EDS files of 1/8 to all of the 64 MiB read limit. Cost: instructions of the whole
# process under callgrind less those of `gx114 --version` (loading and set-up), so that a
# fixed cost does not hide a quadratic one. Prints each cost and the ratios cost(2n)/cost(n),
# and the whole `check` process beside the floor, a process that parses the same documents
# with pugixml (xml_parse_floor).
# Usage: benchmarks/scaling.sh [BUILD_BIN_DIR [EDS_LIMIT_MIB]]   (default build/bin, 64)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
eds_mib=${2:-64}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() { # command... : instructions of the whole process
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$@" >/dev/null 2>&1 || true
    sed -n 's/^summary: //p' "$out/cg"
    rm -f "$out/cg"
}
base=$(count "$bin/gx114" --version)
echo "gx114 --version: $base instructions (subtracted below)"

fractions="1/8 1/4 1/2 1/1"
declare -A cost
for f in $fractions; do
    dir="$out/conf-${f/\//-}"
    "$bin/full_configuration" "$dir" "${f%/*}" "${f#*/}" >"$out/gen-${f/\//-}.txt"
    cost[check-whole,$f]=$(count "$bin/gx114" check "$dir")
    cost[check,$f]=$((cost[check-whole,$f] - base))
    cost[floor,$f]=$(count "$bin/xml_parse_floor" "$dir")
    cost[map,$f]=$(($(count "$bin/gx114" map "$dir") - base))
    for kind in gsdml eds mib ede nodeset; do
        cost[export-$kind,$f]=$(($(count "$bin/gx114" export "$kind" "$dir" "$out/$kind-${f/\//-}.out") - base))
    done
    cost[ede-objects,$f]=$(($(count "$bin/gx114" ede-objects "$out/ede-${f/\//-}.out") - base))
    # An EDS file of the fraction of the read limit: connection entries, one a line (none
    # with EDS_LIMIT_MIB 0).
    cost[eds-connections,$f]=0
    [ "$eds_mib" -gt 0 ] || continue
    bytes=$((eds_mib * 1024 * 1024 * ${f%/*} / ${f#*/} - 4096))
    awk -v bytes="$bytes" 'BEGIN {
        print "[Connection Manager]"; size = 21
        for (n = 1; size < bytes; n++) {
            line = sprintf("Connection%d = 0x04010002, 0x44640405, , , , , , , , , , , \"Owner %d\", \"\", \"20 04 24 64 2C 96 2C 64\";", n, n)
            print line; size += length(line) + 1
        } }' >"$out/big.eds"
    cost[eds-connections,$f]=$(($(count "$bin/gx114" eds-connections "$out/big.eds") - base))
    rm -f "$out/big.eds"
done

echo
echo "What the generated documents hold (all of the limits):"
sed 's/^/  /' "$out/gen-1-1.txt"
echo
printf '%-18s %14s %14s %14s %14s   %s\n' action 1/8 1/4 1/2 all "cost(2n)/cost(n)"
for action in check map export-gsdml export-eds export-mib export-ede export-nodeset ede-objects eds-connections; do
    line=$(printf '%-18s' "$action")
    ratios=""
    previous=""
    for f in $fractions; do
        c=${cost[$action,$f]}
        line="$line $(printf '%14d' "$c")"
        if [ -n "$previous" ]; then
            [ "$previous" -gt 0 ] && ratios="$ratios $(echo "scale=2; $c / $previous" | bc)"
        fi
        previous=$c
    done
    echo "$line  $ratios"
done
echo
echo "Whole processes: gx114 check against a pugixml parse of the same documents"
printf '%-18s %14s %14s %14s %14s\n' "" 1/8 1/4 1/2 all
check_line=$(printf '%-18s' "gx114 check")
line=$(printf '%-18s' "floor (pugixml)")
ratio_line=$(printf '%-18s' "ratio")
for f in $fractions; do
    check_line="$check_line $(printf '%14d' "${cost[check-whole,$f]}")"
    line="$line $(printf '%14d' "${cost[floor,$f]}")"
    ratio_line="$ratio_line $(printf '%14s' "$(echo "scale=2; ${cost[check-whole,$f]} / ${cost[floor,$f]}" | bc)")"
done
echo "$check_line"
echo "$line"
echo "$ratio_line"
