#!/usr/bin/env bash
# End to end on a small laptop screen at 150 %: 1366 x 768 pixels with
# QT_SCALE_FACTOR=1.5, where the fixed-size main window with its frame is
# taller than the work area. Its frame must start on the screen (the title
# bar and the menu reachable) and stay centred across, where it fits.
# (No screenshot: the window reaches past the screen's bottom, where X has
# no pixels to read.)
#
# Environment: ZELMOR, XHELPER; E2E_SHOTS (unused but required by lib.sh).
set -uo pipefail
. "$(dirname "$0")/lib.sh"

e2e_folders
E2E_SCREEN=1366x768 start_x

start_app "$work" env QT_SCALE_FACTOR=1.5 "$ZELMOR"
app=$APP_PID
main=$(find_window "$app" "Zelmor összes költeménye:" 20) || fail "no main window"
read -r ax ay aw ah < <("$XHELPER" workarea) || fail "no work area"
# The window manager frames the window while it maps it; the program places
# it again once it knows the frame.
for i in $(seq 30); do
  read -r fx fy fw fh cw ch < <("$XHELPER" frame "$main") || fail "no frame"
  [ "$fh" -gt "$ch" ] && [ "$fy" -ge "$ay" ] && break
  sleep 0.1
done
sleep 0.5
read -r fx fy fw fh cw ch < <("$XHELPER" frame "$main") || fail "no frame"
echo "frame ${fw}x${fh}+${fx}+${fy} around ${cw}x${ch} in work area ${aw}x${ah}+${ax}+${ay}"
[ "$fh" -gt "$ch" ] || fail "no frame of a window manager (${fw}x${fh} around ${cw}x${ch})"
[ "$fh" -gt "$ah" ] || fail "the window fits the work area: this screen tests nothing"
[ "$fy" -ge "$ay" ] || fail "the title bar is above the work area: frame top $fy, work area top $ay"
[ "$fy" -le $((ay + 1)) ] || fail "the frame does not start at the work area's top: $fy"
dx=$(((2 * fx + fw) - (2 * ax + aw)))
[ "${dx#-}" -le 2 ] || fail "not centred across: frame ${fw}x${fh}+${fx}+${fy} in ${aw}x${ah}+${ax}+${ay}"
close_window "$main"
question=$(find_window "$app" "Figyelem:") || fail "no exit question"
send_keys "$question" Return
wait_exit "$app" || fail "the program does not end after Yes"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after Yes"
echo "e2e small_screen: passed"
