#!/usr/bin/env bash
# The Debian package: cpack builds it from the build folder into a fresh folder; its control
# data names the computed dependencies; it holds the programs (stripped, 0755), the desktop
# entry, the icons, the AppStream metadata and the Debian documents (0644); and lintian finds
# no error in it (its warnings are shown, they do not fail the test).
# Usage: debian_package.sh CPACK BUILD_DIR VERSION REVISION SHIPPED_LANGUAGE_DIR
set -u
source "$(dirname "$0")/common.sh"
cpack="$1" build="$2" version="$3" revision="$4" shipped="$5"
# A UTF-8 locale, as packaging needs one: cpack cannot put a file name such as Français.lng
# into the package in the C locale, and the listing would write it as octal escapes.
export LC_ALL=C.UTF-8

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED the package: $tool is not installed (Debian package dpkg-dev)"
        exit 77
    fi
done
gx_temp_dir

(cd "$build" && "$cpack" -G DEB -B "$GX_TEMP/out") >"$GX_TEMP/cpack.log" 2>&1 ||
    gx_fail "cpack -G DEB:"$'\n'"$(cat "$GX_TEMP/cpack.log")"
debs=("$GX_TEMP"/out/gx114-configurator_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || gx_fail "cpack made no single package: ${debs[*]}"
deb="${debs[0]}"

info="$(dpkg-deb --info "$deb")" || gx_fail "dpkg-deb --info $deb"
field() { printf '%s\n' "$info" | sed -n "s/^ $1: //p"; }
[ "$(field Package)" = gx114-configurator ] || gx_fail "Package: $(field Package)"
[ "$(field Version)" = "$version-$revision" ] ||
    gx_fail "Version: $(field Version), not $version-$revision"
depends="$(field Depends)"
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6widgets6 libqt6core6 libpugixml1v5; do
    case ", $depends" in
        *", $library "* | *", $library,"* | *", $library") ;;
        *) gx_fail "Depends does not name $library: $depends" ;;
    esac
done
# The toolkit's translations, for its standard buttons and dialogs in the chosen language.
[ "$(field Recommends)" = qt6-translations-l10n ] ||
    gx_fail "Recommends: $(field Recommends), not qt6-translations-l10n"

# Every path with its permissions, as "mode path" (directories end in "/").
contents="$(dpkg-deb --contents "$deb" | awk '{ print $1, $6 }')"
expect() {
    printf '%s\n' "$contents" | grep -qxF -e "$1 ./$2" || gx_fail "the package lacks $1 ./$2"
}
for program in usr/bin/gx114-configurator usr/bin/gx114 usr/bin/gx114-sim \
               usr/libexec/gx114-configurator/Ethernet_Update; do
    expect -rwxr-xr-x "$program"
done
for file in usr/share/applications/gx114-configurator.desktop \
            usr/share/metainfo/io.github.gx114.configurator.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/gx114-configurator.svg \
            usr/share/doc/gx114-configurator/copyright \
            usr/share/doc/gx114-configurator/changelog.Debian.gz \
            usr/share/gx114-configurator/guide/getting-started.html \
            usr/share/gx114-configurator/guide/TFOPC_UA_Server_Access.html; do
    expect -rw-r--r-- "$file"
done
for size in 16 22 24 32 48 64 128 256; do
    expect -rw-r--r-- "usr/share/icons/hicolor/${size}x${size}/apps/gx114-configurator.png"
done
for dir in usr/share/gx114-configurator/LANGUAGE/ usr/share/gx114-configurator/MASTER/; do
    expect drwxr-xr-x "$dir"
done
shopt -s nullglob
for file in "$shipped"/*.lng "$shipped"/*.glossary "$shipped"/*.bmp; do
    expect -rw-r--r-- "usr/share/gx114-configurator/LANGUAGE/$(basename "$file")"
done
shopt -u nullglob
odd="$(printf '%s\n' "$contents" | grep -v -e '^-rwxr-xr-x ./usr/bin/' \
       -e '^-rwxr-xr-x ./usr/libexec/' -e '^-rw-r--r-- ./usr/share/' -e '^drwxr-xr-x ')"
[ -z "$odd" ] || gx_fail "paths with other permissions or places:"$'\n'"$odd"

# The programs are stripped: no symbol table, no debugging sections.
mkdir "$GX_TEMP/root"
dpkg-deb -x "$deb" "$GX_TEMP/root" || gx_fail "dpkg-deb -x $deb"
if gx_have readelf binutils "the check that the programs are stripped"; then
    for program in "$GX_TEMP"/root/usr/bin/* "$GX_TEMP"/root/usr/libexec/gx114-configurator/*; do
        sections="$(readelf -S -W "$program")" || gx_fail "readelf -S $program"
        if printf '%s\n' "$sections" | grep -qE '\] \.(symtab|debug_[a-z]+) '; then
            gx_fail "${program#"$GX_TEMP"/root} is not stripped"
        fi
    done
fi

# The desktop entry starts a program of the package and shows an icon of the package.
entry="$GX_TEMP/root/usr/share/applications/gx114-configurator.desktop"
exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ -x "$GX_TEMP/root/usr/bin/$exec_program" ] || gx_fail "Exec=$exec_program is not in usr/bin"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$GX_TEMP/root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
    gx_fail "Icon=$icon has no 48x48 picture"

if gx_have lintian lintian "the lintian check"; then
    # Its own temporary files (an ELF cache it leaves behind) go into the test's folder.
    TMPDIR="$GX_TEMP" lintian --tag-display-limit 0 "$deb" >"$GX_TEMP/lintian.log" 2>&1
    status=$?
    cat "$GX_TEMP/lintian.log"
    grep -q '^E: ' "$GX_TEMP/lintian.log" && gx_fail "lintian reports errors"
    # lintian fails only on errors: any other failure is lintian not running.
    [ $status -eq 0 ] || gx_fail "lintian did not run (exit $status)"
fi

gx_finish
