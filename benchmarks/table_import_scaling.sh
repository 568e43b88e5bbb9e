#!/bin/sh
# How `gx114 table import` grows with the lines of the file, and what it costs beside a plain
# pugixml parse of the document it writes. For each table, files of 1/8, 1/4, 1/2 and all of
# the table's rows (exported by `gx114 table export` from a document of that many valid rules)
# are imported into an empty configuration; callgrind counts the instructions of the import
# command alone (Table_Import: reading the file, the lines into the table, the editor's check,
# the document written) and of the parse alone (xml_parse_floor's Parse_Document), then of the
# two whole processes, as benchmarks/scaling.sh sets `gx114 check` beside the floor. Printed per
# size: the instructions, import/parse (goal: at most 3) and cost(n)/cost(n/2) (goal: below
# 2.3), for the command alone and for the whole processes.
# Usage: benchmarks/table_import_scaling.sh [BUILD_BIN_DIR]   (default build/bin)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

instructions() { # function pattern ("" for the whole process), command...
    pattern=$1
    shift
    toggle=""
    [ -n "$pattern" ] && toggle="--toggle-collect=$pattern"
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" $toggle "$@" >/dev/null 2>&1 || true
    sed -n 's/^summary: //p' "$out/cg"
}

# Writes a document of N rules into a folder; the row format holds one %d, the row index.
document() { # folder, document, rows, head, tail, row format
    mkdir -p "$1"
    {
        printf '%s' "$4"
        i=0
        while [ "$i" -lt "$3" ]; do
            # shellcheck disable=SC2059
            printf "$6" "$i"
            i=$((i + 1))
        done
        printf '%s' "$5"
    } >"$1/$2"
}

measure() { # label, document[:table], rows of the table, head, tail, row format
    label=$1
    argument=$2
    file=${argument%%:*}
    limit=$3
    echo "$label ($argument, $limit rows)"
    printf '  %6s %12s %10s %7s %9s   %12s %10s %7s %9s\n' lines import parse ratio "vs half" \
        process floor ratio "vs half"
    previous=""
    previous_process=""
    for n in $((limit / 8)) $((limit / 4)) $((limit / 2)) "$limit"; do
        src="$out/src$n"
        dst="$out/dst$n"
        rm -rf "$src" "$dst"
        mkdir -p "$dst"
        document "$src" "$file" "$n" "$4" "$5" "$6"
        "$bin/gx114" table export "$src" "$argument" "$out/t.csv"
        import=$(instructions 'gx::cli::Table_Import*' "$bin/gx114" table import "$dst" \
            "$argument" "$out/t.csv")
        parse=$(instructions '*Parse_Document*' "$bin/xml_parse_floor" "$dst/$file")
        rm -rf "$dst"
        mkdir -p "$dst"
        process=$(instructions "" "$bin/gx114" table import "$dst" "$argument" "$out/t.csv")
        floor=$(instructions "" "$bin/xml_parse_floor" "$dst/$file")
        ratio=$(echo "scale=2; $import / $parse" | bc)
        process_ratio=$(echo "scale=2; $process / $floor" | bc)
        growth="-"
        process_growth="-"
        if [ -n "$previous" ]; then
            growth=$(echo "scale=2; $import / $previous" | bc)
            process_growth=$(echo "scale=2; $process / $previous_process" | bc)
        fi
        printf '  %6d %12d %10d %7s %9s   %12d %10d %7s %9s\n' "$n" "$import" "$parse" "$ratio" \
            "$growth" "$process" "$floor" "$process_ratio" "$process_growth"
        previous=$import
        previous_process=$process
    done
}

measure "OPC UA variables" OPC_UA_Server.xml 250 \
    '<OPC_UA_Server><OPC_UA_Server_Variables>' \
    '</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->' \
    '<row Enable="Y" Type="Int32" Position="0" Length="4" Name="v%d" ReadWrite="Read/Write" Mnemonic=""/>'

measure "Modbus TCP master, read rules" ModbusTCPM_SetAccess.xml:Modbus_Read 512 \
    '<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>' \
    '</Modbus_Read><Modbus_Write></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>' \
    '<row Enable="Y" IP_Address="10.0.0.1" Port="502" Slave_ID="1" Type="Holding Register" Address="%d" NPoint="1" PollTime="1000" MaxError="0" Position="0" Bit="" Swap="N" SwapWord="N" Index_Topic="-1" Mnemonic=""/>'

measure "KNX rules" KNX_SetAccess.xml 1024 \
    '<BACnet_to_KNX><KNX_in_Write>' \
    '</KNX_in_Write></BACnet_to_KNX><!--SW_VERSION = 1.000-->' \
    '<row Enable="Y" Source_Address="1.1.20" Destination_Address="3/2/1" APCI="Write" Priority="Normal" Format="None" MultiplicationFactor="0,5" Extended="N" ReTest="N" On_Command="N" On_Change="Y" On_Timer="N" Poll_Time="" Position="0" Bit_Mode="No" Length="2" TimeOut="0" Mnemonic="m%d"/>'
