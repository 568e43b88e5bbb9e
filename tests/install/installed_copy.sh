#!/usr/bin/env bash
# An installed copy works from its prefix: `cmake --install` into a fresh folder lays out the
# programs, the uploader and the data folder with the shipped languages; the installed gx114
# runs; the installed uploader reads the job file it is given; and the installed configurator
# starts with its workspace in the user's data folder (not beside its executable, which is
# writable here), into which it copies the shipped languages.
# Usage: installed_copy.sh CMAKE BUILD_DIR CHECK_FIXTURE_DIR VERSION SHIPPED_LANGUAGE_DIR
set -u
source "$(dirname "$0")/common.sh"
cmake="$1" build="$2" fixture="$3" version="$4" shipped="$5"
gx_temp_dir
usr="$GX_TEMP/usr"

"$cmake" --install "$build" --prefix "$usr" >"$GX_TEMP/install.log" 2>&1 ||
    gx_fail "cmake --install $build --prefix $usr:"$'\n'"$(cat "$GX_TEMP/install.log")"

for program in bin/gx114 bin/gx114-sim libexec/gx114-configurator/Ethernet_Update; do
    [ -f "$usr/$program" ] && [ -x "$usr/$program" ] || gx_fail "$program is not installed"
done
for dir in share/gx114-configurator/LANGUAGE share/gx114-configurator/MASTER \
           share/gx114-configurator/guide; do
    [ -d "$usr/$dir" ] || gx_fail "the folder $dir is not installed"
done
# The language files, glossaries and flags of the source's data/LANGUAGE, byte for byte.
shopt -s nullglob
shipped_files=("$shipped"/*.lng "$shipped"/*.glossary "$shipped"/*.bmp)
shopt -u nullglob
[ ${#shipped_files[@]} -gt 0 ] || gx_fail "no language file or flag in $shipped"
for file in "${shipped_files[@]}"; do
    name="$(basename "$file")"
    cmp -s "$file" "$usr/share/gx114-configurator/LANGUAGE/$name" ||
        gx_fail "share/gx114-configurator/LANGUAGE/$name is not the shipped $name"
done
# What only builds and tests use stays out.
leftover="$(find "$usr" -name 'test_*' -o -name '*benchmark*' -o -name '*fuzz*')"
[ -z "$leftover" ] || gx_fail "installed but not part of the program:"$'\n'"$leftover"

out="$("$usr/bin/gx114" --version 2>&1)" || gx_fail "gx114 --version: $out"
case "$out" in
    *"$version"*) ;;
    *) gx_fail "gx114 --version printed \"$out\", not the version $version" ;;
esac

out="$("$usr/bin/gx114" check "$fixture" 2>&1)" || gx_fail "gx114 check $fixture: $out"

# The uploader takes the job file as its argument: a missing one is reported by its path.
job="$GX_TEMP/no-such-job.xml"
out="$("$usr/libexec/gx114-configurator/Ethernet_Update" "$job" 2>&1)"
[ $? -eq 1 ] || gx_fail "Ethernet_Update with a missing job file did not exit 1: $out"
case "$out" in
    *"$job"*) ;;
    *) gx_fail "Ethernet_Update did not name the job file it was given: $out" ;;
esac

if [ ! -x "$usr/bin/gx114-configurator" ]; then
    GX_SKIPPED+=("the installed configurator's start: the build has none (GX_BUILD_GUI=OFF)")
    gx_finish
fi
# The configurator in a home of its own, without a display: its workspace folders appear in
# the per-user data folder while the main window is built, and it keeps running after the
# window is shown, until it is stopped.
home="$GX_TEMP/home"
workspace="$home/.local/share/GX114 Configurator"
mkdir -p "$home"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
    "$usr/bin/gx114-configurator" >"$GX_TEMP/configurator.log" 2>&1 &
GX_PID=$!
started=0
for _ in $(seq 1 200); do
    kill -0 "$GX_PID" 2>/dev/null || break
    if [ -d "$workspace/MASTER" ] && [ -d "$workspace/PROJECTS" ] && [ -d "$workspace/LANGUAGE" ]
    then
        started=1
        break
    fi
    sleep 0.1
done
log() { cat "$GX_TEMP/configurator.log"; }
[ $started -eq 1 ] ||
    gx_fail "the installed configurator made no workspace in $workspace:"$'\n'"$(log)"
sleep 3
kill -0 "$GX_PID" 2>/dev/null ||
    gx_fail "the installed configurator ended within 3 s of its start:"$'\n'"$(log)"
for file in "${shipped_files[@]}"; do
    name="$(basename "$file")"
    cmp -s "$file" "$workspace/LANGUAGE/$name" ||
        gx_fail "the installed configurator did not copy $name into its workspace:"$'\n'"$(log)"
done
kill "$GX_PID"
wait "$GX_PID" 2>/dev/null
GX_PID=
for entry in MASTER PROJECTS LANGUAGE Vesmar.xml; do
    [ ! -e "$usr/bin/$entry" ] || gx_fail "the installed configurator made $entry beside itself"
done

gx_finish
