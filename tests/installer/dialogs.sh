#!/usr/bin/env bash
# The MSI as a double click runs it (msiexec /i at the full UI level, no
# options), under Wine on an X server of its own, in a fresh prefix:
#  - it installs, and then waits with a box of its own (the end dialog,
#    titled with the product's name) until the user answers it with Enter;
#  - msiexec /x at the same level removes it, and waits alike.
# The boxes are photographed into E2E_SHOTS (msi-installed.png,
# msi-removed.png): their texts are Hungarian with English in brackets.
# Environment: MSI, WINEPREFIX (made anew), XHELPER, E2E_SHOTS.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${MSI:?}" "${WINEPREFIX:?}" "${XHELPER:?}" "${E2E_SHOTS:?}"
export ZELMOR=unused
. "$here/../e2e/lib.sh"
. "$here/../wine-prefix.sh"
mkdir -p "$E2E_SHOTS"
name="Zelmor összes költeménye"

stop_wine() { wineserver -k </dev/null >/dev/null 2>&1; wineserver -w </dev/null >/dev/null 2>&1; }
trap 'stop_wine; e2e_cleanup' EXIT
stop_wine
rm -rf "$WINEPREFIX"
start_x
start_wm
prepare_wine_prefix >/dev/null 2>&1 || fail "no Wine prefix"
set_windows_version win10 >/dev/null 2>&1 || fail "cannot make the prefix Windows 10"
profile=$(wine cmd /c 'echo %USERPROFILE%' </dev/null 2>/dev/null | tr -d '\r')
installed=$(unix_path "$profile")/AppData/Local/Programs/Zelmor

# double_click ACTION SHOT: msiexec ACTION on the MSI with no UI option; the
# end dialog is awaited, photographed and answered.
double_click() {
  local action=$1 shot=$2 pid id i
  wine msiexec "$action" "$(windows_path "$MSI")" </dev/null >/dev/null 2>&1 &
  pid=$!
  E2E_PIDS+=("$pid")
  # The progress dialog comes and goes; the end dialog, once the files are
  # in place (or gone), stays until it is answered.
  windows() { LC_ALL=C.UTF-8 xdotool search --onlyvisible --name "^$name\$" 2>/dev/null; }
  for i in $(seq 600); do
    id=$(windows | tail -n 1)
    if [ -n "$id" ] && { { [ "$action" = /i ] && [ -f "$installed/Zelmor.exe" ]; } ||
                         { [ "$action" = /x ] && [ ! -e "$installed" ]; }; }; then
      sleep 1.5
      windows | grep -qx "$id" && break
    fi
    kill -0 "$pid" 2>/dev/null || fail "msiexec $action ended without an end dialog"
    id=
    sleep 0.1
  done
  [ -n "$id" ] || fail "no end dialog after msiexec $action"
  kill -0 "$pid" 2>/dev/null || fail "msiexec $action ended before its end dialog was answered"
  "$XHELPER" shot "$id" "$E2E_SHOTS/$shot" || fail "no picture of the end dialog"
  xdotool windowactivate --sync "$id" key Return 2>/dev/null || xdotool key Return
  for i in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "msiexec $action still runs after Enter on its end dialog"
  wait "$pid" || fail "msiexec $action ended with $?"
}

double_click /i msi-installed.png
[ -f "$installed/Zelmor.exe" ] || fail "not installed into $installed"
echo "double click: installed, and the end dialog waited for Enter"
double_click /x msi-removed.png
[ ! -e "$installed" ] || fail "not removed: $installed"
echo "double click: removed, and the end dialog waited for Enter"
echo "msi dialogs test: passed"
