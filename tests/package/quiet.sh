#!/usr/bin/env bash
# quiet.sh COMMAND...: runs a validator and fails when it fails or says
# anything at all, so that warnings and hints count as much as errors.
out=$("$@" 2>&1)
status=$?
[ -n "$out" ] && printf '%s\n' "$out"
if [ "$status" != 0 ] || [ -n "$out" ]; then
  echo "FAIL: $* (exit status $status)" >&2
  exit 1
fi
