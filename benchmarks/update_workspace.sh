# Sourced by the update benchmarks: a workspace under $out with the uploader of $bin, a random
# firmware image of FIRMWARE_KB kB and a configuration of VARIABLES Int32 variables. Sets $ws
# and $conf.
# Usage: make_update_workspace FIRMWARE_KB VARIABLES
make_update_workspace() {
    ws="$out/ws"
    conf="$ws/PROJECTS/Bench"
    mkdir -p "$ws/MASTER" "$conf"
    cp "$bin/Ethernet_Update" "$ws/"
    head -c $(($1 * 1024)) /dev/urandom >"$ws/MASTER/SimGX114.sim"
    printf '<Par_Gen/>' >"$conf/ParGen.xml"
    {
        printf '<OPC_UA_Server><OPC_UA_Server_Variables>'
        i=0
        while [ $i -lt "$2" ]; do
            printf '<row Enable="Y" Type="Int32" Position="%d" Length="4" Name="var%d" ReadWrite="Read/Write" Mnemonic=""/>' \
                $((i * 4)) $i
            i=$((i + 1))
        done
        printf '</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->'
    } >"$conf/OPC_UA_Server.xml"
}
