#!/usr/bin/env bash
# Runs one test program built for Windows under Wine, for CTest:
#
#   wine-test.sh WINE PROGRAM [ARGUMENTS...]
#
# WINE_TEST_NICE=n runs the program at that niceness.
#
# A Qt Test program prints its first line as soon as it runs; one that ends
# without it never reached main(): Wine could not start it (a DLL not found,
# a loader error, a lost wineserver). Wine tells why only on its err
# channels, so those of the loader, process start and exceptions stay on
# beside the caller's WINEDEBUG, and such an end is summed up after the
# program's own output with its exit code and what Wine printed. If Wine
# printed nothing, the program is run once more with all of Wine's errors
# and its trace of DLL loading shown; that rerun only explains, the test has
# failed either way.
set -uo pipefail
wine=$1
shift
program=$(basename "$1")
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

export WINEDEBUG="${WINEDEBUG:+$WINEDEBUG,}err+module,err+process,err+seh"
# Both streams pass through as they come (a test that hangs still shows how
# far it got) and are kept for the check below.
nice -n "${WINE_TEST_NICE:-0}" "$wine" "$@" 2> >(tee "$err" >&2) | tee "$out"
status=${PIPESTATUS[0]}
wait # for the tee of stderr

if grep -q '^\*\*\*\*\*\*\*\*\* Start testing of ' "$out"; then
  exit "$status"
fi

# What a Windows status (NTSTATUS) leaves of itself in an exit code of Wine,
# which keeps only its low byte.
case $status in
  53) meaning=" (0xc0000135 STATUS_DLL_NOT_FOUND: a DLL it imports was not found)" ;;
  66) meaning=" (0xc0000142 STATUS_DLL_INIT_FAILED: a DLL failed to initialise)" ;;
  123) meaning=" (0xc000007b STATUS_INVALID_IMAGE_FORMAT: a DLL of the wrong kind)" ;;
  5) meaning=" (0xc0000005 STATUS_ACCESS_VIOLATION: it crashed)" ;;
  *) meaning="" ;;
esac
{
  echo "wine-test: $program ended with exit code $status$meaning before any Qt Test output:"
  echo "wine-test: Wine did not start it, or it ended before main(). Wine's messages (WINEDEBUG=$WINEDEBUG):"
  if [ -s "$err" ]; then
    sed 's/^/wine-test:   /' "$err"
  else
    echo "wine-test:   (none)"
    echo "wine-test: rerun once to explain, with all of Wine's errors and the DLLs it loads:"
    WINEDEBUG="-all,err+all,+loaddll" "$wine" "$@" >/dev/null 2>"$err"
    rerun=$?
    head -n 80 "$err" | sed 's/^/wine-test:   /'
    echo "wine-test: the rerun ended with exit code $rerun; the test counts as failed"
  fi
} >&2
[ "$status" = 0 ] && exit 1
exit "$status"
