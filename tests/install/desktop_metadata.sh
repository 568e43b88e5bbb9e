#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass the platform's validators, and the
# metadata's latest release and the package changelog's latest entry are the project version.
# Usage: desktop_metadata.sh PACKAGING_DIR VERSION REVISION
set -u
source "$(dirname "$0")/common.sh"
packaging="$1" version="$2" revision="$3"
desktop="$packaging/gx114-configurator.desktop"
metainfo="$packaging/io.github.gx114.configurator.metainfo.xml"
changelog="$packaging/debian/changelog"

if gx_have desktop-file-validate desktop-file-utils "the desktop entry's validation"; then
    # It prints its findings, errors and hints alike; any finding fails.
    findings="$(desktop-file-validate "$desktop" 2>&1)"
    [ $? -eq 0 ] && [ -z "$findings" ] || gx_fail "desktop-file-validate $desktop:"$'\n'"$findings"
fi

if gx_have appstreamcli appstream "the AppStream metadata's validation"; then
    appstreamcli validate --no-net --pedantic "$metainfo" ||
        gx_fail "appstreamcli validate --no-net $metainfo"
fi

# The first <release> is the latest; a new version needs its own entry.
release="$(grep -o '<release [^>]*version="[^"]*"' "$metainfo" | head -n 1 |
           sed 's/.*version="\([^"]*\)"/\1/')"
[ "$release" = "$version" ] ||
    gx_fail "the metadata's latest release is \"$release\", the project version $version"

entry="$(head -n 1 "$changelog")"
case "$entry" in
    "gx114-configurator ($version-$revision) "*) ;;
    *) gx_fail "the changelog's latest entry \"$entry\" is not version $version-$revision" ;;
esac

gx_finish
