#!/usr/bin/env bash
# Takes the user guide's pictures of every window from the real windows of the build:
# tools/guide-screenshots.sh (after a build of test_app_ui); writes docs/guide/screenshots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$root/docs/guide/screenshots"
GX_GUIDE_SCREENSHOT_DIR="$root/docs/guide/screenshots" QT_QPA_PLATFORM=offscreen \
    "$root/build/bin/test_app_ui" --gtest_filter='GuideHelpTest.ScreenshotsOfEveryWindow'
