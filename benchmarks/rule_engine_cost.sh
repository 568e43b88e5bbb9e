#!/bin/sh
# What the rule-table engine costs per row on the two paths every check and every import pay,
# beside a plain pugixml parse of the same document (xml_parse_floor): the editor's check of a
# whole table (Controllo_dati, in `gx114 check`) and the document text a save writes
# (RuleTables::Document_Text, in `gx114 table import`). Tables at their row limits: Modbus TCP
# read rules (512), KNX rules (1024) and OPC UA variables (250), every rule valid so that the
# check walks them all. Instructions counted by callgrind for the named function alone.
# Usage: benchmarks/rule_engine_cost.sh [BUILD_BIN_DIR]   (default build/bin)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

instructions() { # function pattern, command...
    pattern=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect="$pattern" \
        "$@" >/dev/null 2>&1 || true
    sed -n 's/^summary: //p' "$out/cg"
}

# Writes a document of N rules; the row format takes four times the row index, then the index.
document() { # file, rows, head, tail, row format
    {
        printf '%s' "$3"
        i=0
        while [ "$i" -lt "$2" ]; do
            # shellcheck disable=SC2059
            printf "$5" $((i * 4)) "$i"
            i=$((i + 1))
        done
        printf '%s' "$4"
    } >"$1"
}

mkdir -p "$out/conf"
document "$out/conf/ModbusTCPM_SetAccess.xml" 512 \
    '<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>' \
    '</Modbus_Read><Modbus_Write></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>' \
    '<row Enable="Y" IP_Address="10.0.0.1" Port="502" Slave_ID="1" Type="Holding Register" Address="%d" NPoint="1" PollTime="1000" MaxError="0" Position="%d" Bit="" Swap="N" SwapWord="N" Index_Topic="-1" Mnemonic=""/>'
document "$out/conf/KNX_SetAccess.xml" 1024 \
    '<BACnet_to_KNX><KNX_in_Write>' \
    '</KNX_in_Write></BACnet_to_KNX><!--SW_VERSION = 1.000-->' \
    '<row Enable="Y" Source_Address="1.1.20" Destination_Address="3/2/1" APCI="Write" Priority="Normal" Format="None" MultiplicationFactor="0,5" Extended="N" ReTest="N" On_Command="N" On_Change="Y" On_Timer="N" Poll_Time="" Position="0" Bit_Mode="No" Length="2" TimeOut="0" Mnemonic="m%d %d"/>'
document "$out/conf/OPC_UA_Server.xml" 250 \
    '<OPC_UA_Server><OPC_UA_Server_Variables>' \
    '</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->' \
    '<row Enable="Y" Type="Int32" Position="%d" Length="4" Name="v%d" ReadWrite="Read/Write" Mnemonic=""/>'
# Every document must pass its check, or the check would stop at the first row.
"$bin/gx114" check "$out/conf" >"$out/check.txt" || {
    cat "$out/check.txt"
    exit 1
}

printf '%-32s %5s %12s %8s %12s %8s %12s %8s\n' table rows check /row document /row parse /row
measure() { # label, rows, document[:table], check function
    file=${3%%:*}
    check=$(instructions "$4" "$bin/gx114" check "$out/conf")
    rm -rf "$out/dst"
    mkdir -p "$out/dst"
    "$bin/gx114" table export "$out/conf" "$3" "$out/t.csv"
    text=$(instructions 'gx::RuleTables::Document_Text*' "$bin/gx114" table import "$out/dst" \
        "$3" "$out/t.csv")
    parse=$(instructions '*Parse_Document*' "$bin/xml_parse_floor" "$out/conf/$file")
    printf '%-32s %5d %12d %8d %12d %8d %12d %8d\n' "$1" "$2" "$check" $((check / $2)) \
        "$text" $((text / $2)) "$parse" $((parse / $2))
}

measure "Modbus TCP master, read rules" 512 ModbusTCPM_SetAccess.xml:Modbus_Read \
    'gx::ModbusMasterTables::Controllo_dati*'
measure "KNX rules" 1024 KNX_SetAccess.xml 'gx::KNXAccessTables::Controllo_dati*'
measure "OPC UA variables" 250 OPC_UA_Server.xml 'gx::OpcUaVariableTables::Controllo_dati*'
