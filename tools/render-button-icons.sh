#!/usr/bin/env bash
# Renders the application style's pictures of the main window's buttons into
# packaging/icons/buttons/<kind>-<pixels>.png, at each size they are drawn and each screen scale
# from 1 to 2. Run it after a change of the buttons' pictures or of the Qt version and commit
# the PNG files: the program loads them from its resources and the build does not render them.
# Needs a C++ compiler and the Qt 6 development files (pkg-config Qt6Widgets).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/packaging/icons/buttons"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC "$root/tools/button-icons/render_button_icons.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets) -o "$work/render_button_icons"
rm -rf "$out"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$work/render_button_icons" "$out"

# The resource list the build compiles into the program.
{
    echo '<!DOCTYPE RCC>'
    echo '<RCC version="1.0">'
    echo '  <qresource prefix="/button-icons">'
    for file in "$out"/*.png; do
        name="$(basename "$file")"
        echo "    <file alias=\"$name\">../../packaging/icons/buttons/$name</file>"
    done
    echo '  </qresource>'
    echo '</RCC>'
} > "$root/src/widgets/button_icons.qrc"
echo "$root/src/widgets/button_icons.qrc"
