#!/usr/bin/env bash
# Runs a Windows program under Wine on a private X server, in a copy of the
# Windows tests' prefix; its exit status is the program's.
#
#   run_with_display.sh RUN_DIR PROGRAM [ARG...]
set -euo pipefail
run=$1
shift
. "$(dirname "$0")/private_display.sh"
private_display "$run"
wine "$@"
