#!/usr/bin/env bash
# Wall time and CPU time per device of a configuration rolled out to N simulated gateways on
# loopback, through the Ansible collection (gx114.gateway.gateway_config, all hosts at once:
# forks = N) against `gx114 update --devices` (--jobs N, at most 32), both with a backup of
# every device first and the configuration only (option 2), read back; then the Ansible run
# again, which compares and writes nothing. Before each roll-out every simulator is given the
# other configuration again. CPU is user + system of every process of the run.
# Needs ansible-core. Usage: benchmarks/fleet_ansible.sh [BUILD_BIN_DIR [COUNTS...]]
#        (default build/bin, 1 10 50)
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
shift || true
counts=("${@:-1 10 50}")
# shellcheck disable=SC2206
counts=(${counts[*]})
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
sims=()
cleanup() {
    for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$out"
}
trap cleanup EXIT
export ANSIBLE_HOME="$out/ansible-home" ANSIBLE_LOCAL_TEMP="$out/ansible-tmp"
export ANSIBLE_COLLECTIONS_PATH="$out/collections" ANSIBLE_NOCOLOR=1 PATH="$bin:$PATH"
ansible-galaxy collection build --output-path "$out/dist" "$root/ansible" >/dev/null
ansible-galaxy collection install -p "$out/collections" "$out"/dist/*.tar.gz >/dev/null 2>&1

. "$(dirname "$0")/update_workspace.sh"
make_update_workspace 4 100
old="$ws/PROJECTS/Old"
mkdir -p "$old"
cp "$conf/ParGen.xml" "$old/"
sed 's/var0/first/' "$conf/OPC_UA_Server.xml" >"$old/OPC_UA_Server.xml"

# wall seconds and CPU seconds of a command and all it started, on one line.
measure() {
    python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
code = subprocess.call(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
wall = time.monotonic() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print('%.2f %.2f %d' % (wall, usage.ru_utime + usage.ru_stime, code))
PY
}
per_device() { # label, count, "wall cpu code"
    read -r wall cpu code <<<"$3"
    awk -v l="$1" -v n="$2" -v w="$wall" -v c="$cpu" -v e="$code" 'BEGIN {
        printf "%-34s %3d devices: wall %6.2f s (%.3f s/device), CPU %6.2f s (%.3f s/device), exit %d\n",
               l, n, w, w / n, c, c / n, e }'
}

cat >"$out/play.yml" <<'PLAY'
- hosts: gateways
  gather_facts: false
  tasks:
    - gx114.gateway.gateway_config:
        path: "{{ gx114_configuration }}"
        device: "{{ gx114_address }}"
PLAY

echo "$(nproc) cores; $(ansible --version 2>/dev/null | sed -n 1p)"
started=0
for n in "${counts[@]}"; do
    while [ "$started" -lt "$n" ]; do
        started=$((started + 1))
        "$bin/gx114-sim" --port 0 --port-file "$out/sim$started.port" --dir "$out/sim$started" \
            --idle-exit 900 >"$out/sim$started.log" 2>&1 &
        sims+=($!)
        while [ ! -s "$out/sim$started.port" ]; do sleep 0.05; done
    done
    : >"$out/devices.txt"
    {
        echo "all:"
        echo "  vars: {ansible_connection: local, ansible_python_interpreter: '{{ ansible_playbook_python }}', gx114_configuration: '$conf'}"
        echo "  children: {gateways: {hosts: {"
        for i in $(seq "$n"); do
            port=$(cat "$out/sim$i.port")
            echo "127.0.0.1:$port" >>"$out/devices.txt"
            echo "    sim$i: {gx114_address: '127.0.0.1:$port'},"
        done
        echo "  }}}"
    } >"$out/inventory.yml"
    jobs=$((n < 32 ? n : 32))
    reset() { gx114 update "$old" --no-backup --option 2 --jobs 32 --devices "$out/devices.txt" >/dev/null 2>&1; }
    reset
    per_device "gx114 update --devices" "$n" \
        "$(measure gx114 update "$conf" --option 2 --jobs "$jobs" --devices "$out/devices.txt")"
    reset
    per_device "ansible gateway_config" "$n" \
        "$(measure ansible-playbook -f "$n" -i "$out/inventory.yml" "$out/play.yml")"
    per_device "ansible gateway_config, unchanged" "$n" \
        "$(measure ansible-playbook -f "$n" -i "$out/inventory.yml" "$out/play.yml")"
done
