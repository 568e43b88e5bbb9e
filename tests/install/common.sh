# Shared by the install tests (sourced): a failure ends the test with its reason; a check
# whose tool is missing is noted, and the test then ends as skipped (exit 77, the tests'
# SKIP_RETURN_CODE) after every other check passed, so that it never passes silently.

GX_SKIPPED=()

gx_fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# gx_have TOOL PACKAGE WHAT: whether TOOL is on PATH; when not, notes that WHAT was skipped.
gx_have() {
    if command -v "$1" >/dev/null 2>&1; then
        return 0
    fi
    GX_SKIPPED+=("$3: $1 is not installed (Debian package $2; ./test.sh installs it)")
    return 1
}

# Ends the test: passed, or skipped naming each check that could not run and why.
gx_finish() {
    if [ ${#GX_SKIPPED[@]} -eq 0 ]; then
        echo "passed"
        exit 0
    fi
    for reason in "${GX_SKIPPED[@]}"; do
        echo "SKIPPED $reason"
    done
    exit 77
}

# A fresh folder for the test under the system's temporary folder, removed at its end.
gx_temp_dir() {
    GX_TEMP="$(mktemp -d "${TMPDIR:-/tmp}/gx_install_XXXXXX")" || gx_fail "no temporary folder"
    trap 'gx_cleanup' EXIT
}

gx_cleanup() {
    [ -n "${GX_PID:-}" ] && kill "$GX_PID" 2>/dev/null && wait "$GX_PID" 2>/dev/null
    [ -n "${GX_TEMP:-}" ] && rm -rf "$GX_TEMP"
    return 0
}
