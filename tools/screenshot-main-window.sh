#!/usr/bin/env bash
# Takes a picture of the configurator's main window under Xvfb (needs xvfb, x11-apps and
# imagemagick): tools/screenshot-main-window.sh [OUTPUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-main-window.png}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/build/bin/gx114-configurator" "$work/"
cat > "$work/run.sh" <<'INNER'
#!/bin/bash
cd "$(dirname "$0")"
./gx114-configurator &
sleep 3
xwd -root -silent > screen.xwd
kill %1
INNER
chmod +x "$work/run.sh"
xvfb-run -s "-screen 0 800x500x24" "$work/run.sh"
convert "$work/screen.xwd" "$out"
echo "$out"
