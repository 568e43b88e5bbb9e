#!/usr/bin/env bash
# The Debian packages: cpack builds them from the build folder into a fresh folder, gx114-cli
# (the command line, the simulator, the uploader, the languages and the Ansible collection,
# without Qt) and gx114-configurator (the desktop program), which depends on gx114-cli of its
# version; their control data name the computed dependencies; they hold the programs
# (stripped, without .comment sections, 0755), the desktop entry, the icons, the AppStream
# metadata and the Debian documents (0644); and lintian finds no error in them, and no hardening
# tag where the build took Debian's build flags (its warnings are shown, they do not fail the
# test).
# Usage: debian_package.sh CPACK BUILD_DIR VERSION REVISION SHIPPED_LANGUAGE_DIR HARDENED
set -u
source "$(dirname "$0")/common.sh"
cpack="$1" build="$2" version="$3" revision="$4" shipped="$5" hardened="${6:-OFF}"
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
debs=("$GX_TEMP"/out/*.deb)
cli="$GX_TEMP/out/gx114-cli_${version}-${revision}_$(dpkg --print-architecture).deb"
deb="$GX_TEMP/out/gx114-configurator_${version}-${revision}_$(dpkg --print-architecture).deb"
[ ${#debs[@]} -eq 2 ] && [ -f "$cli" ] && [ -f "$deb" ] ||
    gx_fail "cpack made not the two packages gx114-cli and gx114-configurator: ${debs[*]}"
for package in "$cli" "$deb"; do echo "$(basename "$package"): $(stat -c %s "$package") bytes"; done

field() { dpkg-deb --field "$1" "$2"; }
names() { # PACKAGE FIELD LIBRARY...: the field names each library
    local package=$1 name=$2 value library
    shift 2
    value="$(field "$package" "$name")"
    for library in "$@"; do
        case ", $value" in
            *", $library "* | *", $library,"* | *", $library") ;;
            *) gx_fail "$(basename "$package"): $name does not name $library: $value" ;;
        esac
    done
}
for package in "$cli" "$deb"; do
    [ "$(field "$package" Version)" = "$version-$revision" ] ||
        gx_fail "Version: $(field "$package" Version), not $version-$revision"
done
[ "$(field "$cli" Package)" = gx114-cli ] || gx_fail "Package: $(field "$cli" Package)"
[ "$(field "$deb" Package)" = gx114-configurator ] || gx_fail "Package: $(field "$deb" Package)"
echo "gx114-cli Depends: $(field "$cli" Depends)"
echo "gx114-configurator Depends: $(field "$deb" Depends)"
names "$cli" Depends libc6 libstdc++6 libpugixml1v5 libcsv3
# A control node installs the command line without the desktop stack.
case "$(field "$cli" Depends)" in
    *qt6* | *fonts-* | *libgl*) gx_fail "gx114-cli depends on the desktop: $(field "$cli" Depends)" ;;
esac
names "$deb" Depends "gx114-cli (= $version-$revision)" libqt6widgets6 libqt6core6 fonts-dejavu-core
# The toolkit's translations, for its standard buttons and dialogs in the chosen language.
[ "$(field "$deb" Recommends)" = qt6-translations-l10n ] ||
    gx_fail "Recommends: $(field "$deb" Recommends), not qt6-translations-l10n"

# Every path with its permissions, as "mode path" (directories end in "/"), of both packages;
# and which package holds what.
cli_contents="$(dpkg-deb --contents "$cli" | awk '{ print $1, $6 }')"
gui_contents="$(dpkg-deb --contents "$deb" | awk '{ print $1, $6 }')"
contents="$cli_contents"$'\n'"$gui_contents"
expect() {
    printf '%s\n' "$contents" | grep -qxF -e "$1 ./$2" || gx_fail "the packages lack $1 ./$2"
}
in_cli() {
    printf '%s\n' "$cli_contents" | grep -qF -e " ./$1" || gx_fail "gx114-cli lacks ./$1"
}
for program in usr/bin/gx114-configurator usr/bin/gx114 usr/bin/gx114-sim \
               usr/libexec/gx114-configurator/Ethernet_Update; do
    expect -rwxr-xr-x "$program"
done
for path in usr/bin/gx114 usr/bin/gx114-sim usr/libexec/gx114-configurator/Ethernet_Update \
            usr/share/gx114-configurator/LANGUAGE/ usr/share/gx114-configurator/MASTER/ \
            usr/share/man/man1/gx114.1.gz usr/share/doc/gx114-cli/copyright; do
    in_cli "$path"
done
if command -v ansible-galaxy >/dev/null 2>&1; then
    in_cli "usr/share/gx114-configurator/ansible/gx114-gateway-"
fi
for file in usr/share/applications/gx114-configurator.desktop \
            usr/share/metainfo/io.github.gx114.configurator.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/gx114-configurator.svg \
            usr/share/doc/gx114-configurator/copyright \
            usr/share/doc/gx114-configurator/changelog.Debian.gz \
            usr/share/doc/gx114-cli/copyright usr/share/doc/gx114-cli/changelog.Debian.gz \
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
for package in "$cli" "$deb"; do
    dpkg-deb -x "$package" "$GX_TEMP/root" || gx_fail "dpkg-deb -x $package"
done
if gx_have readelf binutils "the check that the programs are stripped"; then
    for program in "$GX_TEMP"/root/usr/bin/* "$GX_TEMP"/root/usr/libexec/gx114-configurator/*; do
        sections="$(readelf -S -W "$program")" || gx_fail "readelf -S $program"
        if printf '%s\n' "$sections" | grep -qE '\] \.(symtab|comment|debug_[a-z]+) '; then
            gx_fail "${program#"$GX_TEMP"/root} is not stripped"
        fi
    done
fi

# The command-line package alone: its programs run without the desktop package, and the
# collection it carries installs from its tarball and documents its modules.
mkdir "$GX_TEMP/cli-root"
dpkg-deb -x "$cli" "$GX_TEMP/cli-root" || gx_fail "dpkg-deb -x $cli"
for program in gx114 gx114-sim; do
    "$GX_TEMP/cli-root/usr/bin/$program" --version >/dev/null 2>&1 ||
        gx_fail "$program of gx114-cli alone does not run"
done
if command -v ansible-galaxy >/dev/null 2>&1 && command -v ansible-doc >/dev/null 2>&1; then
    tarballs=("$GX_TEMP"/cli-root/usr/share/gx114-configurator/ansible/gx114-gateway-*.tar.gz)
    export ANSIBLE_HOME="$GX_TEMP/ansible-home" ANSIBLE_COLLECTIONS_PATH="$GX_TEMP/collections"
    ansible-galaxy collection install -p "$GX_TEMP/collections" "${tarballs[0]}" >/dev/null 2>&1 ||
        gx_fail "the collection of gx114-cli does not install from ${tarballs[0]}"
    ansible-doc gx114.gateway.gateway_config >/dev/null 2>&1 ||
        gx_fail "ansible-doc does not show gateway_config of the installed collection"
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
    TMPDIR="$GX_TEMP" lintian -I --tag-display-limit 0 "$cli" "$deb" >"$GX_TEMP/lintian.log" 2>&1
    status=$?
    grep -v '^I: ' "$GX_TEMP/lintian.log"
    grep -q '^E: ' "$GX_TEMP/lintian.log" && gx_fail "lintian reports errors"
    if [ "$hardened" = ON ] && grep -E ' hardening-|binary-has-unneeded-section' "$GX_TEMP/lintian.log"; then
        gx_fail "lintian finds hardening missing or unneeded sections"
    fi
    # lintian fails only on errors: any other failure is lintian not running.
    [ $status -eq 0 ] || gx_fail "lintian did not run (exit $status)"
fi

gx_finish
