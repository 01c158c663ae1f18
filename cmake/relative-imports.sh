#!/usr/bin/env bash
# Runs a link with the import libraries under the given prefixes (Qt and
# SQLite for Windows) named relative to the working directory:
#   relative-imports.sh PREFIX... -- LINKER ARGUMENT...
# MinGW's ld orders a PE's imported DLLs by the paths of their import
# libraries, and the MinGW runtime's own lie under /usr: a Qt cache that
# sorts before /usr gives another import table than one that sorts after
# it. A relative path ("../…") sorts before every absolute one, wherever
# the cache and the build lie, so the order is always Qt's libraries first,
# then the system's, each by name.
set -euo pipefail
prefixes=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  prefixes+=("${1%/}")
  shift
done
[ $# -gt 1 ] || { echo "usage: relative-imports.sh PREFIX... -- LINKER ARGUMENT..." >&2; exit 2; }
shift
arguments=()
for argument in "$@"; do
  for prefix in "${prefixes[@]}"; do
    if [ -n "$prefix" ] && [[ $argument == "$prefix"/* ]]; then
      argument=$(realpath -s -m --relative-to=. "$argument")
      break
    fi
  done
  arguments+=("$argument")
done
exec "${arguments[@]}"
