#!/usr/bin/env bash
# Starts the configurator, installing what is missing and building first.
source "$(dirname "$0")/tools/bootstrap.sh"
gx_install_packages
gx_build
exec "$GX_ROOT/build/bin/gx114-configurator" "$@"
