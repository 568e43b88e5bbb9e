#!/usr/bin/env bash
# Every example of every installed manual page runs as written for an installed copy: the
# copy is installed into a fresh prefix and put first on the PATH, a home of its own holds the
# configurator's workspace with the configuration Plant1 (and a copy in ~/Plant1), the files
# the examples name, and the device simulator answers as the gateway on 127.0.0.1 (ports
# 2008 and 2009). Each example then runs in the workspace, as the pages say. An example runs
# when it is no usage error and its program is found; a program that keeps running (the
# configurator, the simulator) runs when it still runs after a few seconds or ended well.
# Usage: manual_examples.sh CMAKE BUILD_DIR PLANT_FIXTURE_DIR DATA_DIR
set -u
source "$(dirname "$0")/common.sh"
cmake="$1" build="$2" fixture="$3" data="$4"
gx_temp_dir
usr="$GX_TEMP/usr"

"$cmake" --install "$build" --prefix "$usr" >"$GX_TEMP/install.log" 2>&1 ||
    gx_fail "cmake --install $build --prefix $usr:"$'\n'"$(cat "$GX_TEMP/install.log")"
gx_have gzip gzip "the manual pages' examples" || gx_finish

home="$GX_TEMP/home"
workspace="$home/.local/share/GX114 Configurator"
mkdir -p "$workspace/MASTER" "$workspace/PROJECTS" "$workspace/LANGUAGE"
cp -r "$fixture" "$workspace/PROJECTS/Plant1"
cp -r "$fixture" "$workspace/PROJECTS/Plant2"
cp -r "$fixture" "$home/Plant1"
# The firmware the update examples send: any bytes the simulator stores.
head -c 4096 /dev/zero >"$workspace/MASTER/SimGX114.sim"
cp "$data/ethernetip-eds/opener_sample_app.eds" "$workspace/adapter.eds"
cp "$data/bacnet-ede/station-ede.csv" "$workspace/controller.csv"
printf '127.0.0.1\n' >"$workspace/line3.txt"
# The job of a failed update that the configurator kept, for the uploader's page.
job="$workspace/Ethernet_Update-127.0.0.1-2008-Xq3b7Z.xml"

run_env=(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" PATH="$usr/bin:$PATH"
         QT_QPA_PLATFORM=offscreen)

# The example commands of a page: the lines between .EX and .EE, roff escapes undone. The
# pages are the package's, whose prefix is /usr: a path there is this copy's.
examples_of() {
    gzip -dc "$1" | awk '/^\.EX$/ {inside=1; next} /^\.EE$/ {inside=0; next} inside' |
        sed -e 's/\\&//g' -e 's/\\-/-/g' -e 's/\\e/\\/g' -e "s|/usr/libexec/|$usr/libexec/|g"
}

count=0
run_examples_of() {
    local page="$1" name example out status
    name="$(basename "$page" .1.gz)"
    while IFS= read -r example; do
        [ -n "$example" ] || continue
        count=$((count + 1))
        out="$(cd "$workspace" && "${run_env[@]}" timeout 5 bash -c "$example" 2>&1 </dev/null)"
        status=$?
        case "$example" in
            gx114-configurator* | gx114-sim*)
                [ $status -eq 124 ] || [ $status -eq 0 ] ||
                    gx_fail "$name(1): \"$example\" failed ($status):"$'\n'"$out"
                continue ;;
        esac
        case $status in
            2 | 126 | 127 | 124)
                gx_fail "$name(1): \"$example\" does not run as written ($status):"$'\n'"$out" ;;
        esac
        # A usage line after a failure, or a file the example names that is not there.
        [ $status -ne 0 ] && case "$out" in *"usage: "*) out="usage error: $out" ;; esac
        case "$out" in
            "usage error: "* | *"cannot be read"* | *"No such file"*)
                gx_fail "$name(1): \"$example\" does not run as written:"$'\n'"$out" ;;
        esac
    done < <(examples_of "$page")
}
# The simulator's own examples first, while its port is free; then the gateway the other
# pages' examples talk to.
run_examples_of "$usr/share/man/man1/gx114-sim.1.gz"

# The gateway on the examples' address: a simulator on each boot port they name.
sims=()
for port in 2008 2009; do
    "${run_env[@]}" "$usr/bin/gx114-sim" --port "$port" --dir "$GX_TEMP/device-$port" \
        >"$GX_TEMP/sim-$port.log" 2>&1 &
    sims+=($!)
done
cleanup_sims() {
    for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    gx_cleanup
}
trap cleanup_sims EXIT
sleep 1
for pid in "${sims[@]}"; do
    if ! kill -0 "$pid" 2>/dev/null; then
        GX_SKIPPED+=("the manual pages' examples: a device simulator could not listen on the" \
                     "examples' port 2008 or 2009 of 127.0.0.1 (in use?)")
        gx_finish
    fi
done
# The configuration the device holds, compiled as the examples' update would send it, and
# the job the uploader's example performs again.
(cd "$workspace" && "${run_env[@]}" gx114 compile PROJECTS/Plant1 >/dev/null 2>&1) ||
    gx_fail "gx114 compile PROJECTS/Plant1 failed in the prepared workspace"
# An update (without the backup read, which would stop it first) of a port where nothing
# answers fails and keeps its job: the kept job, made the
# 2008 port's, is the one the uploader's page performs again.
(cd "$workspace" && "${run_env[@]}" gx114 update PROJECTS/Plant1 --device 127.0.0.1:2011 \
    --option 2 --no-backup >"$GX_TEMP/kept.log" 2>&1)
kept=("$workspace"/Ethernet_Update-127.0.0.1-2011-*.xml)
[ -f "${kept[0]}" ] || gx_fail "a failed update kept no job:"$'\n'"$(cat "$GX_TEMP/kept.log")"
sed -e 's/>2011</>2008</g' "${kept[0]}" >"$job" && rm -f "${kept[@]}"
# The backup the restore example names: the device is given the configuration once, then an
# update keeps what it holds, and that backup takes the example's name.
(cd "$workspace" && "${run_env[@]}" gx114 update PROJECTS/Plant1 --device 127.0.0.1:2008 \
    --option 2 --no-backup >/dev/null 2>&1 &&
    "${run_env[@]}" gx114 update PROJECTS/Plant1 --device 127.0.0.1:2008 --option 2 \
    --backup-dir "$GX_TEMP/backups" >"$GX_TEMP/backup.log" 2>&1) ||
    gx_fail "the backup of the restore example was not made:"$'\n'"$(cat "$GX_TEMP/backup.log")"
made=("$GX_TEMP"/backups/127.0.0.1-2008-*)
[ -d "${made[0]}" ] || gx_fail "the update kept no backup in $GX_TEMP/backups"
mkdir -p "$workspace/PROJECTS/Plant1/backups"
mv "${made[0]}" "$workspace/PROJECTS/Plant1/backups/127.0.0.1-2008-20260101T120000Z"
(cd "$workspace" && git init -q . 2>/dev/null)

for page in "$usr"/share/man/man1/*.1.gz; do
    [ "$(basename "$page")" = gx114-sim.1.gz ] || run_examples_of "$page"
done
[ $count -ge 10 ] || gx_fail "only $count examples found in the installed manual pages"
gx_finish
