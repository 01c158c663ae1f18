#!/usr/bin/env bash
# End to end in a Wayland-only session: a headless weston (pixman renderer,
# so that its screen can be photographed), no X server, the program on Qt's
# wayland platform, driven as a user drives it with a Hungarian keyboard and
# a mouse (a seat of our own, the weston module WESTON_INPUT). The list's
# titles show on a screen that had none; the search page from the menu by
# the keyboard; "méh" typed and the search started by a click; the hit count
# read from the screen (406, then 23); the viewer opened by Enter on the
# grid and by a double click, stepped with its navigator, closed by its
# close button; the main window closed by its close button; the exit
# question, answered Yes with Return; exit status 0 and no Zelmor.db left.
# Windows, their titles and places, are the compositor's: weston-debug's
# scene graph.
#
# Environment: ZELMOR, SCREENREAD, WESTON_INPUT, DESKTOP_ENTRY (the desktop
# entry the main window's app_id must name); E2E_SHOTS, the directory
# for the screenshots (desktop, list, search, viewer, question; all .png).
set -uo pipefail
. "$(dirname "$0")/lib.sh"

needs weston weston
needs weston-screenshooter weston
needs weston-debug weston
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS) || fail "no qtpaths6"
[ -e "$qt_plugins/platforms/libqwayland-generic.so" ] ||
  skip "no Qt wayland platform plugin in $qt_plugins (Debian's qt6-wayland)"
e2e_folders
unset DISPLAY
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=zelmor-e2e
export ZELMOR_WESTON_INPUT=$work/input
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$work/app" "$work/shots"
mkfifo "$ZELMOR_WESTON_INPUT"
# No panel and a plain background: nothing on the screen but our windows.
# No input method: its on-screen keyboard would cover them. No key repeat:
# a key may stay down for as long as the screen takes to show its effect.
cat >"$work/weston.ini" <<'EOF'
[keyboard]
keymap_layout=hu
repeat-rate=0
[shell]
panel-position=none
background-color=0xff808080
[input-method]
path=
EOF

# --debug lets weston-screenshooter take the screen and weston-debug read
# the scene graph. The screen is no larger than the windows need: every
# step waits on screenshots of it.
weston --config="$work/weston.ini" --backend=headless-backend.so --use-pixman \
  --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug \
  --modules="$WESTON_INPUT" >"$work/weston.log" 2>&1 &
E2E_PIDS+=("$!")
for i in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }
# Open for reading too, so that a write never waits for weston.
exec {input}<>"$ZELMOR_WESTON_INPUT"

# --- the screen -----------------------------------------------------------

# screen FILE: the compositor's whole screen.
screen() {
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && weston-screenshooter) >/dev/null 2>&1 || return 1
  mv "$work/shots"/*.png "$1"
}
# steady FILE: the screen once it has stopped changing (the machine may be
# busy; the clock changes it only once a second).
steady() {
  local i previous="$work/previous.png"
  screen "$1" || fail "no screenshot of the compositor"
  for i in $(seq 25); do
    sleep 0.2
    cp "$1" "$previous"
    screen "$1" || fail "no screenshot of the compositor"
    cmp -s "$1" "$previous" && return 0
  done
}
# shown FILE COLOUR: pixels of the colour (or near it) on the screenshot.
shown() {
  "$SCREENREAD" count "$1" "$2"
}
# The poem titles' blue, as the list draws them.
Titles=0000ff
# box FILE: "X Y" of the phrase box's inside, if the search page shows.
box() {
  "$SCREENREAD" locate "$1" 2>/dev/null
}
# until_screen SECONDS WHAT COMMAND...: takes screenshots ($work/now.png)
# until COMMAND succeeds on it.
until_screen() {
  local seconds=$1 what=$2 i
  shift 2
  for i in $(seq $((seconds * 4))); do
    running "$app" || fail "the program ended while waiting for $what"
    screen "$work/now.png" || fail "no screenshot of the compositor"
    "$@" && return 0
    sleep 0.25
  done
  cp "$work/now.png" "$shots/failed.png"
  fail "no $what on the screen (the last screen is failed.png)"
}

# --- the windows, as the compositor has them --------------------------------

# window TITLE: "LEFT TOP RIGHT BOTTOM" of the top-level window titled
# exactly TITLE (its decoration included), nothing if there is none.
window() {
  local title
  title=$(printf '%s' "$1" | sed 's/[][\.*^$/]/\\&/g')
  weston-debug scene-graph 2>/dev/null | sed -nE "/top-level window '$title' of /{
    n
    s/.*\((-?[0-9]+), (-?[0-9]+)\) -> \((-?[0-9]+), (-?[0-9]+)\).*/\1 \2 \3 \4/p
    q
  }"
}
# wait_window TITLE [SECONDS]: prints window TITLE's place once it has one.
wait_window() {
  local seconds=${2:-10} i place
  for i in $(seq $((seconds * 5))); do
    place=$(window "$1")
    if [ -n "$place" ]; then
      echo "$place"
      return 0
    fi
    running "$app" || return 1
    sleep 0.2
  done
  return 1
}
# gone TITLE [SECONDS]: window TITLE is no longer on the screen.
gone() {
  local seconds=${2:-10} i
  for i in $(seq $((seconds * 5))); do
    [ -z "$(window "$1")" ] && return 0
    sleep 0.2
  done
  return 1
}

# --- the user's hands -------------------------------------------------------

send() {
  echo "$*" >&"$input"
}
# Evdev codes of the keys on the Hungarian layout (0 left of 1, é right of L).
declare -A Code=([0]=41 [1]=2 [2]=3 [3]=4 [4]=5 [5]=6 [6]=7 [7]=8 [8]=9 [9]=10
  [a]=30 [b]=48 [e]=18 [h]=35 [k]=37 [l]=38 [m]=50 [é]=39)
Alt=56
Ctrl=29
Tab=15
Return=28
# type TEXT: its characters, one key each.
type_text() {
  local i c
  for ((i = 0; i < ${#1}; ++i)); do
    c=${1:i:1}
    [ -n "${Code[$c]+set}" ] || fail "no key for '$c'"
    send key "${Code[$c]}"
  done
}
# click X Y: the left button at X, Y of the screen; then the pointer rests
# off the windows, so that no hint pops up over what is read next.
click() {
  send move "$1" "$2"
  send "${3:-click}"
  send move 1023 767
}
# Qt's decoration around a window: the close button's middle, from the
# window's top right corner; the inside, from its top left.
CloseRight=18 CloseTop=14 InsideLeft=3 InsideTop=30
close_button() {
  local top right
  read -r _ top right _ <<<"$1"
  click $((right - CloseRight)) $((top + CloseTop))
}
# page LETTER: a page by the menu, as search_viewer.sh chooses it: Alt+L
# opens "Lehetőségek", the letter chooses the item.
# Alt+L stays down until the menu shows, as a user's fingers would: weston
# lets a menu take the keyboard only on the serial of the latest key event,
# so a release read in one go with the press would close it again.
page() {
  local i
  send press "$Alt" "${Code[l]}"
  for i in $(seq 50); do
    menu_open && break
    sleep 0.2
  done
  menu_open || fail "no menu after Alt+L"
  send release "$Alt" "${Code[l]}"
  send key "${Code[$1]}"
}
# menu_open: a menu (an xdg_popup) is on the screen.
menu_open() {
  weston-debug scene-graph 2>/dev/null | grep -q "(role xdg_popup,"
}
# search_page: the phrase box where it was (its focus frame may take a
# pixel or two of its inside); not_search_page: not there.
search_page() {
  local x y
  read -r x y < <(box "$work/now.png") || return 1
  [ $((x - bx)) -ge -3 ] && [ $((x - bx)) -le 3 ] && [ $((y - by)) -ge -3 ] && [ $((y - by)) -le 3 ]
}
not_search_page() {
  ! search_page
}
list_shown() {
  [ "$(shown "$work/now.png" "$Titles")" -gt 2000 ]
}
hits() {
  "$SCREENREAD" digits "$work/digits.png" 0123456789 "$1"
}

# --- the walk ---------------------------------------------------------------

screen "$shots/desktop.png" || fail "no screenshot of the compositor"
[ "$(shown "$shots/desktop.png" "$Titles")" = 0 ] || fail "the desktop shows the titles' blue before the start"

start_app "$work/app" env QT_QPA_PLATFORM=wayland "$ZELMOR"
app=$APP_PID
until_screen 20 "list" list_shown
main=$(wait_window "Zelmor összes költeménye:") || fail "no main window in the compositor"
# The shell ties the window to the desktop entry by its app_id, the entry's
# name without ".desktop".
graph=$(weston-debug scene-graph 2>/dev/null | grep -F "top-level window 'Zelmor összes költeménye:")
app_id=$(sed -n "s/.*top-level window 'Zelmor összes költeménye:[^']*' of \([^ ),]*\).*/\1/p" <<<"$graph" | head -n 1)
[ "$app_id" = "$(basename "$DESKTOP_ENTRY" .desktop)" ] ||
  fail "the main window's app_id is \"$app_id\", not the name of $DESKTOP_ENTRY: $graph"
[ -e "$work/app/Zelmor.db" ] || fail "no Zelmor.db in the working folder"
steady "$shots/list.png"

# The search page; everything on it is found from the phrase box.
page k
until_screen 10 "search page" box "$work/now.png" >/dev/null
steady "$work/search-start.png"
read -r bx by < <(box "$work/search-start.png") || fail "no phrase box on the search page"
edit=("$((bx + 280))" "$((by + 8))")
start=("$((bx + 284))" "$((by + 56))")

# Digits typed into the phrase box (same bold font as the hit label) teach
# the reader; Tab takes the caret away before the picture is taken.
click "${edit[@]}"
type_text 0123456789
send key "$Tab"
sleep 0.5
steady "$work/digits.png"
count=$(hits "$work/search-start.png")
[ "$count" = 406 ] || fail "hit count after start-up: '$count', not 406"

# The phrase instead of the digits, and the start button: the list comes to
# the front.
click "${edit[@]}"
send key "$Ctrl" "${Code[a]}"
type_text méh
click "${start[@]}"
until_screen 10 "list after the search" not_search_page

# Back on the search page: the phrase is kept, the count is 23. Tab takes
# the blinking caret out of the phrase box, so that the screen settles.
page k
until_screen 10 "search page" search_page
send key "$Tab"
steady "$shots/search.png"
count=$(hits "$shots/search.png")
[ "$count" = 23 ] || fail "hit count for 'méh': '$count', not 23"

# The list; a click on its first row, then Enter opens the viewer on it.
page l
until_screen 10 "list" not_search_page
row=("$((bx + 150))" "$((by - 69))")
click "${row[@]}"
send key "$Return"
viewer=$(wait_window " Találat:") || fail "no viewer after Enter on the grid"
read -r vleft vtop _ _ <<<"$viewer"
sleep 0.5
steady "$work/viewer-first.png"
# Next, twice: the navigator's third button (Panel2 at 0,97; navigator at 24,360).
click $((vleft + InsideLeft + 254)) $((vtop + InsideTop + 473))
click $((vleft + InsideLeft + 254)) $((vtop + InsideTop + 473))
sleep 0.5
steady "$shots/viewer.png"
cmp -s "$work/viewer-first.png" "$shots/viewer.png" && fail "the navigator did not move"
close_button "$viewer"
gone " Találat:" || fail "the viewer is still open after its close button"

# A double click on the second row opens it again.
click "${row[0]}" "$((row[1] + 17))" doubleclick
viewer=$(wait_window " Találat:") || fail "no viewer after a double click"
sleep 0.5
# The main window's close button while the viewer is open: the request may
# reach the main window (mutter lets it), but the exit question never
# stands beside the viewer; the program closes the viewer instead.
close_button "$main"
wait_window "Figyelem:" 2 >/dev/null && fail "the exit question beside the open viewer"
if [ -n "$(window " Találat:")" ]; then
  close_button "$viewer"
else
  echo "e2e wayland: the main window's close request closed the viewer"
fi
gone " Találat:" || fail "the viewer is still open after its close button"
running "$app" || fail "the program ended with the viewer"

# The end, as a user ends it: the close button and Yes.
close_button "$main"
wait_window "Figyelem:" >/dev/null || fail "no exit question"
sleep 0.5
steady "$shots/question.png"
send key "$Return"
wait_exit "$app" || fail "the program does not end after Yes"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after Yes"
[ ! -e "$work/app/Zelmor.db" ] || fail "Zelmor.db left behind after Yes"

# Every line the walk sent was a command the seat could do.
! grep "weston-input:" "$work/weston.log" >&2 || fail "the seat refused some input (above)"

echo "e2e wayland: passed"
