#!/bin/sh
# Instructions (callgrind) of the roads the OPC UA variable document takes, for comparing two
# builds: `gx114 compile` of 250 variables and of a full configuration (every rule table at its
# row limit), and the variable window's open (the document's load alone, and the whole open
# with its first paint) and save (OK's document write alone), each per call.
# Usage: benchmarks/opcua_road_cost.sh [BUILD_BIN_DIR [GENERATOR_BIN_DIR]]
#   (default build/bin; the configuration generator full_configuration is taken from the second
#   folder, default the first, so that two builds compile the same configuration)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
gen=$(cd "${2:-$bin}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

whole() { # command...: instructions of the whole process, then of its main alone (what the
    # program does, without the dynamic loader's start, which the link flags change)
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$@" >/dev/null 2>&1 || true
    all=$(sed -n 's/^summary: //p' "$out/cg")
    valgrind --tool=callgrind --toggle-collect=main --callgrind-out-file="$out/cg" "$@" \
        >/dev/null 2>&1 || true
    echo "$all $(sed -n 's/^summary: //p' "$out/cg")"
}

# Instructions of one call of a function in a window benchmark: the function's inclusive cost
# over every call, from the calls callgrind recorded, divided by their number.
per_call() { # benchmark filter, function name prefix
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
        "$bin/window_benchmark" --benchmark_filter="$1" --benchmark_min_time=1 \
        >/dev/null 2>&1 || true
    python3 - "$out/cg" "$2" <<'PY'
import sys
names, target, calls, cost, pending = {}, sys.argv[2], 0, 0, None
with open(sys.argv[1]) as profile:
    for line in profile:
        if line.startswith("cfn="):
            ref = line[4:].strip()
            number, _, name = ref.partition(" ")
            if name:
                names[number] = name
            pending = names.get(number, "").startswith(target)
        elif line.startswith("calls=") and pending:
            calls += int(line.split()[0][6:])
            pending = "cost"
        elif pending == "cost":
            cost += int(line.split()[1])  # the call's position, then its inclusive cost
            pending = None
        elif line.startswith("fn="):
            number, _, name = line[3:].strip().partition(" ")
            if name:
                names[number] = name
print(cost // calls if calls else "-")
PY
}

mkdir -p "$out/c250" "$out/full"
i=0
{
    printf '<OPC_UA_Server><OPC_UA_Server_Variables>'
    while [ "$i" -lt 250 ]; do
        printf '<row Enable="Y" Type="Int32" Position="%d" Length="4" Name="var%d" ReadWrite="Read/Write" Mnemonic="m%d"/>' $((i * 4)) "$i" "$i"
        i=$((i + 1))
    done
    printf '</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->'
} >"$out/c250/OPC_UA_Server.xml"
"$gen/full_configuration" "$out/full" 1 1 >/dev/null

printf '%-44s %14s %14s\n' "road" "instructions" "in main"
printf '%-44s %14s %14s\n' "gx114 --version" $(whole "$bin/gx114" --version)
printf '%-44s %14s %14s\n' "gx114 compile, 250 variables" $(whole "$bin/gx114" compile "$out/c250")
printf '%-44s %14s %14s\n' "gx114 compile, full configuration" $(whole "$bin/gx114" compile "$out/full")
printf '%-44s %14s\n' "OPC UA window open: document load" \
    "$(per_call '^BM_OPC_UA_250_Rows/save:0/' 'gx::RuleTables::Load(gx::ProjectContext')"
printf '%-44s %14s\n' "OPC UA window open, with its first paint" \
    "$(per_call '^BM_OPC_UA_250_Rows/save:0/' '(anonymous namespace)::Show_And_Paint')"
printf '%-44s %14s\n' "OPC UA window save: document write" \
    "$(per_call '^BM_OPC_UA_250_Rows/save:1/' 'gx::RuleTables::Save(')"
