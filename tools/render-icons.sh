#!/usr/bin/env bash
# Renders the configurator's icon packaging/icons/gx114-configurator.svg into the PNG sizes of
# the hicolor icon theme, packaging/icons/hicolor/<size>x<size>/apps/gx114-configurator.png.
# Run it after a change to the drawing and commit the PNG files: the build installs them as
# they are and does not need the renderer (rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
svg="$root/packaging/icons/gx114-configurator.svg"
if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
    exit 1
fi
for size in 16 22 24 32 48 64 128 256; do
    dir="$root/packaging/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$size" --height "$size" --format png "$svg" \
        --output "$dir/gx114-configurator.png"
    echo "$dir/gx114-configurator.png"
done
