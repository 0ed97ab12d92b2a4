#!/usr/bin/env bash
# Runs a command on an Xvfb server of its own, stopped when the command ends:
# the end-to-end tests drive their program with synthetic keys and mouse
# moves, so no other test's window may take the focus from it, and a test
# may change the server's keyboard layout.
#
#   tools/with-xvfb.sh <command> [arguments...]
set -uo pipefail
. "$(dirname "$0")/xvfb.sh"
start_xvfb || exit 1
"$@"
