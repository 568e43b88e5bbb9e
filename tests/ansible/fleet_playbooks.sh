#!/usr/bin/env bash
# The gx114.gateway collection as a fleet owner runs it: built with ansible-galaxy and installed
# from its tarball, then its playbooks against device simulators on loopback. A first run
# changes every device and keeps a backup of each; a second changes none; --check writes
# nothing and --diff shows the difference; a device nobody answers for fails its host with
# not-written while the others are written; a rolling run stops after a failed batch; a restore
# puts a device's earlier content back byte for byte; gateway_info and gateway_backup; and
# ansible-doc shows every module. Exit 77 (skipped) when ansible-core is not installed.
#   fleet_playbooks.sh BIN_DIR COLLECTION_DIR
set -uo pipefail
bin=$1
collection=$2
for tool in ansible-playbook ansible-galaxy ansible-doc; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (ansible-core)"; exit 77; }
done

tmp=$(mktemp -d /tmp/gx_fleet.XXXXXX)
sims=()
cleanup() {
    local pid
    for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # description, command...
    local what=$1
    shift
    "$@" || fail "$what"
}

export ANSIBLE_HOME="$tmp/ansible-home" ANSIBLE_LOCAL_TEMP="$tmp/ansible-tmp"
export ANSIBLE_COLLECTIONS_PATH="$tmp/collections" ANSIBLE_NOCOLOR=1
export ANSIBLE_RETRY_FILES_ENABLED=0 ANSIBLE_DEPRECATION_WARNINGS=0
export PATH="$bin:$PATH" LC_ALL=C.UTF-8

# The collection from its tarball.
ansible-galaxy collection build --output-path "$tmp/dist" "$collection" >/dev/null ||
    { echo "FAIL: ansible-galaxy collection build"; exit 1; }
ansible-galaxy collection install -p "$tmp/collections" "$tmp"/dist/gx114-gateway-*.tar.gz \
    >/dev/null 2>&1 || { echo "FAIL: the collection does not install from its tarball"; exit 1; }
for module in gateway_config gateway_info gateway_backup gateway_restore; do
    doc=$(ansible-doc "gx114.gateway.$module" 2>&1)
    check "ansible-doc $module: $doc" grep -q "^EXAMPLES:" <<<"$doc"
    check "ansible-doc $module shows no RETURN" grep -q "^RETURN VALUES:" <<<"$doc"
done

# A workspace with its uploader, and two configurations that differ in one variable's name.
ws="$tmp/ws"
mkdir -p "$ws/MASTER"
cp "$bin/Ethernet_Update" "$ws/"
make_configuration() { # folder, variable name
    mkdir -p "$1"
    printf '<Par_Gen><OPC_UA_Server_IP1>10</OPC_UA_Server_IP1></Par_Gen>' >"$1/ParGen.xml"
    printf '<OPC_UA_Server><OPC_UA_Server_Variables><row Enable="Y" Type="Int16" Position="0" Length="2" Name="%s" ReadWrite="Read Only" Mnemonic=""/></OPC_UA_Server_Variables></OPC_UA_Server>' \
        "$2" >"$1/OPC_UA_Server.xml"
}
old="$ws/PROJECTS/Old"
plant="$ws/PROJECTS/Plant"
make_configuration "$old" Temperature
make_configuration "$plant" Pressure

# Four simulators on free loopback ports, each holding the old configuration.
ports=()
for n in 1 2 3 4; do
    "$bin/gx114-sim" --port 0 --dir "$tmp/sim$n" --port-file "$tmp/sim$n.port" --idle-exit 600 \
        >"$tmp/sim$n.log" 2>&1 &
    sims+=($!)
done
for n in 1 2 3 4; do
    for _ in $(seq 100); do [ -s "$tmp/sim$n.port" ] && break; sleep 0.1; done
    ports+=("$(cat "$tmp/sim$n.port")")
    gx114 update "$old" --no-backup --option 2 --device "127.0.0.1:${ports[n - 1]}" >/dev/null 2>&1 ||
        fail "simulator $n cannot be given the old configuration"
done
# A port where nobody answers: a simulator started and stopped again.
"$bin/gx114-sim" --port 0 --dir "$tmp/gone" --port-file "$tmp/gone.port" >/dev/null 2>&1 &
gone_pid=$!
for _ in $(seq 100); do [ -s "$tmp/gone.port" ] && break; sleep 0.1; done
dead_port=$(cat "$tmp/gone.port")
kill "$gone_pid"
wait "$gone_pid" 2>/dev/null

held() { cat "$tmp/sim$1/parameter-block-07000.bin" "$tmp/sim$1/variable-area-80000.bin" | md5sum; }
banks() { cat "$1/bin/bank1.bin" "$1/bin/bank2.bin" | md5sum; }
inventory() { # file, then host=port pairs
    local file=$1
    shift
    {
        echo "all:"
        echo "  vars: {ansible_connection: local, ansible_python_interpreter: '{{ ansible_playbook_python }}', gx114_configuration: '$plant'}"
        echo "  children:"
        echo "    gateways:"
        echo "      hosts:"
        local pair
        for pair in "$@"; do echo "        ${pair%%=*}: {gx114_address: '127.0.0.1:${pair#*=}'}"; done
    } >"$file"
}
recap() { # output, host: the host's line of the play recap
    sed -n '/^PLAY RECAP/,$p' <<<"$1" | grep "^$2 "
}
playbook() { ansible-playbook "$@" 2>&1; }

live=(sim1="${ports[0]}" sim2="${ports[1]}" sim3="${ports[2]}" sim4="${ports[3]}")
inventory "$tmp/live.yml" "${live[@]}"
rolling="$collection/playbooks/rolling_update.yml"
old_held=$(held 1)
check "the simulators hold the old configuration" test "$old_held" = "$(banks "$old")"

# 1. The first run changes every device; each is verified and its backup holds the old content.
out=$(playbook -i "$tmp/live.yml" "$rolling")
check "the first run fails: $out" test $? -eq 0
for n in 1 2 3 4; do
    check "sim$n is not changed once: $(recap "$out" sim$n)" grep -q "changed=1 .*failed=0" <<<"$(recap "$out" sim$n)"
    check "sim$n does not hold the plant's configuration" test "$(held $n)" = "$(banks "$plant")"
    backup=$(ls -d "$plant/backups/127.0.0.1-${ports[n - 1]}-"* 2>/dev/null)
    check "sim$n has not one backup: $backup" test "$(wc -w <<<"$backup")" -eq 1
    check "the backup of sim$n is not its old content" test "$(banks "$backup")" = "$old_held"
    check "the outcome line of sim$n does not name its backup" grep -q "verified, backup $backup" <<<"$out"
done

# 2. The second run changes none.
out=$(playbook -i "$tmp/live.yml" "$rolling")
for n in 1 2 3 4; do
    check "the second run changes sim$n: $(recap "$out" sim$n)" grep -q "ok=1 .*changed=0 .*failed=0" <<<"$(recap "$out" sim$n)"
done
check "the second run kept backups" test "$(ls "$plant/backups" | wc -l)" -eq 4

# 3. --check with --diff after a change of the configuration: reported, shown, not written.
sed -i 's/Pressure/Flow/' "$plant/OPC_UA_Server.xml"
plant_held=$(held 1)
out=$(playbook -i "$tmp/live.yml" "$rolling" --check --diff)
check "the check run fails: $out" grep -q "changed=1 .*failed=0" <<<"$(recap "$out" sim1)"
check "the check run shows no difference: $out" grep -q "^-OPC_UA_Server.xml: OPC_UA_Server_Variables row 1: Name=Pressure" <<<"$out"
check "the check run shows no difference" grep -q "^+OPC_UA_Server.xml: OPC_UA_Server_Variables row 1: Name=Flow" <<<"$out"
for n in 1 2 3 4; do check "the check run wrote sim$n" test "$(held $n)" = "$plant_held"; done
check "the check run kept backups" test "$(ls "$plant/backups" | wc -l)" -eq 4

# 4. All at once with a device nobody answers for: that host fails with not-written, the
# others are written.
cat >"$tmp/all_at_once.yml" <<'PLAY'
- hosts: gateways
  gather_facts: false
  tasks:
    - gx114.gateway.gateway_config:
        path: "{{ gx114_configuration }}"
        device: "{{ gx114_address }}"
PLAY
inventory "$tmp/dead.yml" sim1="${ports[0]}" sim2="${ports[1]}" dead="$dead_port" sim3="${ports[2]}"
out=$(playbook -i "$tmp/dead.yml" "$tmp/all_at_once.yml")
check "the dead host does not fail" grep -q "failed=1" <<<"$(recap "$out" dead)"
check "the dead host's message is not not-written: $out" grep -q '"msg": "not-written: ' <<<"$out"
for n in 1 2 3; do
    check "sim$n beside the dead host is not written: $(recap "$out" sim$n)" grep -q "changed=1 .*failed=0" <<<"$(recap "$out" sim$n)"
    check "sim$n does not hold the changed configuration" test "$(held $n)" = "$(banks "$plant")"
done
check "a backup was left for the dead host" test -z "$(ls -d "$plant/backups/127.0.0.1-$dead_port-"* 2>/dev/null)"

# 5. A rolling run whose first batch fails stops before the next batch.
inventory "$tmp/rolling.yml" dead="$dead_port" sim4="${ports[3]}"
out=$(playbook -i "$tmp/rolling.yml" "$rolling")
check "the rolling run did not fail" test "$(recap "$out" dead | grep -c 'failed=1')" -eq 1
check "the rolling run went on after the failed batch: $out" test -z "$(recap "$out" sim4)"
check "the rolling run wrote sim4 after the failed batch" test "$(held 4)" = "$plant_held"

# 6. Restore: sim1 holds again what it held before the first run, byte for byte.
first_backup=$(ls -d "$plant/backups/127.0.0.1-${ports[0]}-"* | head -1)
out=$(playbook -i "$tmp/live.yml" -l sim1 "$collection/playbooks/restore.yml" -e "backup=$first_backup")
check "the restore fails: $out" grep -q "changed=1 .*failed=0" <<<"$(recap "$out" sim1)"
check "the restore did not put the old content back byte for byte" cmp -s \
    <(cat "$tmp/sim1/parameter-block-07000.bin" "$tmp/sim1/variable-area-80000.bin") \
    <(cat "$first_backup/bin/bank1.bin" "$first_backup/bin/bank2.bin")
check "the restored content is not the old configuration" test "$(held 1)" = "$old_held"

# 7. gateway_info gives what the device holds as facts; gateway_backup keeps and prunes.
cat >"$tmp/info_backup.yml" <<PLAY
- hosts: gateways
  gather_facts: false
  tasks:
    - gx114.gateway.gateway_info:
        device: "{{ gx114_address }}"
    - ansible.builtin.debug:
        msg: "facts {{ gx114_gateway.model }} {{ gx114_gateway.variable_names | join(',') }}"
    - gx114.gateway.gateway_backup:
        device: "{{ gx114_address }}"
        backup_dir: "$tmp/kept"
        keep: 1
      loop: [1, 2]
PLAY
out=$(playbook -i "$tmp/live.yml" -l sim1 "$tmp/info_backup.yml")
check "gateway_info gives no facts: $out" grep -q '"msg": "facts GX114 Temperature"' <<<"$out"
check "gateway_backup did not keep one backup: $(ls "$tmp/kept")" test "$(ls "$tmp/kept" | wc -l)" -eq 1
check "the backup of gateway_backup is not what the device holds" \
    test "$(banks "$(ls -d "$tmp"/kept/*)")" = "$old_held"

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "PASS: the fleet playbooks"
