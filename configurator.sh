#!/usr/bin/env bash
# Starts the configurator, installing what is missing and building first.
source "$(dirname "$0")/tools/bootstrap.sh"
gx_install_packages
# Only what the program needs: the configurator (with its guide and languages) and the uploader
# it runs; ./test.sh builds the rest.
gx_build gx114-configurator Ethernet_Update
exec "$GX_ROOT/build/bin/gx114-configurator" "$@"
