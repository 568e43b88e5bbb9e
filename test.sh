#!/usr/bin/env bash
# Runs the whole test suite, installing what is missing and building first.
# GX_SANITIZE=1 ./test.sh runs it under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/tools/bootstrap.sh"
gx_install_packages
gx_install_checkers
gx_install_opcua_server
gx_build
export QT_QPA_PLATFORM=offscreen
ctest --preset "$GX_PRESET"
