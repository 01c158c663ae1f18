# Functions for end-to-end tests of the built executable under a real X
# server with a window manager and a Hungarian keyboard, as a user has them.
# Source it, then call start_x first; everything started is torn down on
# exit. Needs: ZELMOR (the executable), XHELPER (zelmor_xhelper). Xvfb,
# xdotool, xprop, setxkbmap and openbox come from Debian's xvfb, xdotool,
# x11-utils, x11-xkb-utils and openbox; start_x skips the test (skip.sh)
# when one is missing.

. "$(dirname "${BASH_SOURCE[0]}")/../common/skip.sh"

E2E_PIDS=()
E2E_X_PID=
E2E_WM_PID=

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  if [ -n "$E2E_WM_PID" ]; then
    kill "$E2E_WM_PID" 2>/dev/null || true
    wait "$E2E_WM_PID" 2>/dev/null || true
  fi
  if [ -n "$E2E_X_PID" ]; then
    kill "$E2E_X_PID" 2>/dev/null || true
    wait "$E2E_X_PID" 2>/dev/null || true
  fi
}
trap e2e_cleanup EXIT

# e2e_folders: $shots, the folder for the screenshots (E2E_SHOTS, made if
# missing), and $work, a scratch folder removed with the rest on exit.
e2e_folders() {
  shots=${E2E_SHOTS:?E2E_SHOTS names the directory for the screenshots}
  mkdir -p "$shots"
  work=$(mktemp -d)
  trap 'e2e_cleanup; rm -rf "$work"' EXIT
}

# display_free N: no server on this machine's /tmp (lock file) and no
# server anywhere on this network namespace (abstract socket) has display N.
# Other sandboxes may share the abstract sockets without sharing /tmp, so
# the lock file alone is not enough; and a server started with -displayfd,
# as ours are, writes no lock file at all.
display_free() {
  [ ! -e "/tmp/.X$1-lock" ] && ! grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

# start_x: starts Xvfb on a free display number (a screen of E2E_SCREEN
# pixels, 1280x1024 unless set) and exports DISPLAY. Xvfb
# reports the number only once it listens there; a server that lost a race
# for the number exits instead, and the next number is tried, so a client
# never reaches somebody else's server. -noreset: by default the server
# resets when its last client leaves, and a reset drops every client whose
# connection it has not yet answered (the probe for the window manager
# leaving while openbox connects was enough: "Failed to open the display").
start_x() {
  local numfile attempt i n ready
  needs_x
  numfile=$(mktemp)
  for attempt in $(seq 20); do
    n=$((100 + RANDOM % 800))
    display_free "$n" || continue
    : >"$numfile"
    Xvfb ":$n" -displayfd 3 -noreset -screen 0 "${E2E_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
    E2E_X_PID=$!
    ready=
    for i in $(seq 100); do
      ready=$(head -n 1 "$numfile")
      [ -n "$ready" ] && break
      kill -0 "$E2E_X_PID" 2>/dev/null || break
      sleep 0.1
    done
    if [ "$ready" = "$n" ]; then
      rm -f "$numfile"
      export DISPLAY=":$n"
      start_wm
      setxkbmap hu || fail "setxkbmap hu failed"
      return 0
    fi
    kill "$E2E_X_PID" 2>/dev/null
    wait "$E2E_X_PID" 2>/dev/null
    E2E_X_PID=
  done
  rm -f "$numfile"
  fail "Xvfb did not start"
}

# needs_x: skips the test unless the X server, the window manager and the
# tools that drive them are installed.
needs_x() {
  needs Xvfb xvfb
  needs openbox openbox
  needs xprop x11-utils
  needs setxkbmap x11-xkb-utils
  needs xdotool xdotool
}

# start_wm: openbox on $DISPLAY, once it manages the screen (it names
# itself on the root window).
start_wm() {
  local i said
  said=$(mktemp)
  openbox --sm-disable >"$said" 2>&1 &
  E2E_WM_PID=$!
  for i in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
      rm -f "$said"
      return 0
    fi
    kill -0 "$E2E_WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "openbox did not start on $DISPLAY: $(grep -v 'menu file' "$said" | tail -n 3; rm -f "$said")"
}

# start_app DIR [COMMAND...]: starts the program (ZELMOR), or COMMAND, with
# DIR as its working directory; the process id is in APP_PID.
start_app() {
  local dir=$1
  shift
  [ $# -gt 0 ] || set -- "$ZELMOR"
  (cd "$dir" && exec env -u QT_QPA_PLATFORM "$@") &
  APP_PID=$!
  E2E_PIDS+=("$APP_PID")
}

# find_window PID TITLE [SECONDS]: prints the id of the visible window of
# process PID whose title is exactly TITLE, waiting up to SECONDS (10).
find_window() {
  local pid=$1 title=$2 seconds=${3:-10} id i
  for i in $(seq $((seconds * 10))); do
    id=$(LC_ALL=C.UTF-8 xdotool search --all --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# window_title ID
window_title() {
  LC_ALL=C.UTF-8 xdotool getwindowname "$1"
}

# send_keys ID KEY...: gives the window the keyboard focus and types the
# keys (xdotool key names: Return, Escape, ctrl+Tab, ...).
send_keys() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  sleep 0.2
  xdotool key --clearmodifiers "$@"
}

# assert_program_icon ID WHAT: the window gives the window manager the
# program's icon in all its sizes (_NET_WM_ICON; the largest needs xprop's
# length raised). The sizes past a title bar's and a taskbar's follow the
# first picture, so they are waited for (10 s). Under Wine (ZELMOR_EXE set)
# a window has the two sizes Windows gives it, the system's large and small
# icons, 32 and 16 px.
assert_program_icon() {
  local sizes want="16x16 32x32 48x48 64x64 128x128 256x256 " i
  [ -n "${ZELMOR_EXE:-}" ] && want="16x16 32x32 "
  for i in $(seq 100); do
    sizes=$(xprop -len 1000000 -id "$1" _NET_WM_ICON \
      | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -n | tr '\n' ' ')
    [ "$sizes" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$2 gives the icon sizes '$sizes'"
}

# close_window ID: asks the window to close, as a window manager's close
# button does (without a window manager, xdotool windowclose would destroy it).
close_window() {
  "$XHELPER" close "$1"
}

# screenshot ID FILE.png: the window's inside; framed_screenshot with the
# window manager's frame.
screenshot() {
  "$XHELPER" shot "$1" "$2"
}
framed_screenshot() {
  "$XHELPER" frameshot "$1" "$2"
}

# steady_screenshot ID FILE.png: the window's inside once it has stopped
# changing (the machine may be busy; the clock changes it only once a second).
steady_screenshot() {
  local i previous="$2.previous.png"
  screenshot "$1" "$2" || fail "no screenshot of $1"
  for i in $(seq 25); do
    sleep 0.2
    cp "$2" "$previous"
    screenshot "$1" "$2" || fail "no screenshot of $1"
    cmp -s "$2" "$previous" && break
  done
  rm -f "$previous"
}

# assert_centred ID WHAT: the window's frame (title bar and borders
# included) sits in the middle of the work area, to a pixel for odd sizes
# (E2E_CENTRE_SLACK pixels), within 3 seconds; and the window manager did
# frame it.
assert_centred() {
  local id=$1 what=$2 i fx fy fw fh cw ch ax ay aw ah dx dy
  local slack=$((2 * ${E2E_CENTRE_SLACK:-1})) # centres are compared doubled
  read -r ax ay aw ah < <("$XHELPER" workarea) || fail "no work area"
  for i in $(seq 30); do
    read -r fx fy fw fh cw ch < <("$XHELPER" frame "$id") || fail "no frame of $what"
    dx=$(((2 * fx + fw) - (2 * ax + aw)))
    dy=$(((2 * fy + fh) - (2 * ay + ah)))
    [ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ] && break
    sleep 0.1
  done
  [ "$fh" -gt "$ch" ] || fail "$what has no frame of a window manager (${fw}x${fh} around ${cw}x${ch})"
  [ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ] ||
    fail "$what is not centred: frame ${fw}x${fh}+${fx}+${fy} in work area ${aw}x${ah}+${ax}+${ay}"
}

# wait_exit PID [SECONDS]: waits for the process to end (10 s by default);
# its exit status is in EXIT_STATUS.
wait_exit() {
  local pid=$1 seconds=${2:-10} i
  for i in $(seq $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" 2>/dev/null
      EXIT_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# running PID
running() {
  kill -0 "$1" 2>/dev/null
}
