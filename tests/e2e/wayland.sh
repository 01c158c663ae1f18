#!/usr/bin/env bash
# End to end in a Wayland-only session: a headless weston (pixman renderer,
# so that its screen can be photographed), no X server. The program, on
# Qt's wayland platform, shows its main window: the list's poem titles are
# on the compositor's screen, which showed none before; it stays alive, and
# ends on SIGTERM.
#
# Environment: ZELMOR, SCREENREAD; E2E_SHOTS, the directory for the
# screenshots (desktop.png before the start, window.png after).
set -uo pipefail
. "$(dirname "$0")/lib.sh"

e2e_folders
unset DISPLAY
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=zelmor-e2e
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/app" "$work/shots"

# --debug lets weston-screenshooter take the screen.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
  --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug >"$work/weston.log" 2>&1 &
E2E_PIDS+=("$!")
for i in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }

# screen FILE: the compositor's whole screen.
screen() {
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && weston-screenshooter) >/dev/null 2>&1 || return 1
  mv "$work/shots"/*.png "$1"
}
# The poem titles' blue, as the list draws them.
titles() {
  "$SCREENREAD" count "$1" 0000ff
}

screen "$shots/desktop.png" || fail "no screenshot of the compositor"
[ "$(titles "$shots/desktop.png")" = 0 ] || fail "the desktop shows the titles' blue before the start"

start_app "$work/app" env QT_QPA_PLATFORM=wayland "$ZELMOR"
app=$APP_PID
shown=0
for i in $(seq 40); do
  running "$app" || fail "the program ended on Wayland"
  screen "$shots/window.png" || fail "no screenshot of the compositor"
  shown=$(titles "$shots/window.png")
  [ "$shown" -gt 2000 ] && break
  sleep 0.5
done
[ "$shown" -gt 2000 ] || fail "no list on the screen ($shown pixels of the titles' blue)"
sleep 1
running "$app" || fail "the program ended after showing its window"

kill -TERM "$app"
wait_exit "$app" || fail "the program does not end on SIGTERM"
echo "e2e wayland: passed"
