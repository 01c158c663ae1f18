#!/usr/bin/env bash
# needs.sh PACKAGE TOOL COMMAND...: runs COMMAND, a check made with TOOL from
# the Debian package PACKAGE; without TOOL the check is skipped (skip.sh).
. "$(dirname "$0")/../common/skip.sh"
needs "$2" "$1"
shift 2
exec "$@"
