#!/usr/bin/env bash
# End to end under a real X server: a phrase typed on the search page and the
# start button clicked; the hit count read back from the screen; the viewer
# opened from the list by a double click, centred by its frame, stepped with
# its navigator and closed; a screenshot of each of the three pages and of
# the viewer, with the window manager's frame.
#
# Environment: ZELMOR, XHELPER, SCREENREAD; E2E_SHOTS, the directory for the
# screenshots (list.png, search.png, intro.png, viewer.png).
set -uo pipefail
. "$(dirname "$0")/lib.sh"

e2e_folders

start_x
start_app "$work"
app=$APP_PID
main=$(find_window "$app" "Zelmor összes költeménye:") || fail "no main window"
sleep 0.5

# A page by the menu: Alt+L opens "Lehetőségek", the item's letter chooses it.
page() {
  send_keys "$main" alt+l
  sleep 0.3
  xdotool key --clearmodifiers "$1"
  sleep 0.5
}
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}
# docshot ID NAME: the window with its frame, into the screenshots.
docshot() {
  framed_screenshot "$1" "$shots/$2.png" || fail "no framed screenshot of $1"
}
hits() {
  "$SCREENREAD" digits "$work/digits.png" 0123456789 "$1"
}

# The search page; everything on it is found from the phrase box.
page k
steady_screenshot "$main" "$work/search-start.png"
read -r bx by < <("$SCREENREAD" locate "$work/search-start.png") || fail "no phrase box on the search page"
edit=("$((bx + 280))" "$((by + 8))")
start=("$((bx + 284))" "$((by + 56))")

# Digits typed into the phrase box (same bold font as the hit label) teach
# the reader; Tab takes the caret away before the picture is taken.
click "$main" "${edit[@]}"
xdotool type --delay 20 "0123456789"
xdotool key --clearmodifiers Tab
sleep 0.3
steady_screenshot "$main" "$work/digits.png"
count=$(hits "$work/search-start.png")
[ "$count" = 406 ] || fail "hit count after start-up: '$count', not 406"

# Type the phrase and click the start button: the list comes to the front.
click "$main" "${edit[@]}"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "méh"
click "$main" "${start[@]}"
sleep 0.7
steady_screenshot "$main" "$work/list.png"
cmp -s "$work/list.png" "$work/search-start.png" && fail "the search page stayed in front"
docshot "$main" list

# Back on the search page: the phrase is kept, the count is 23.
page k
steady_screenshot "$main" "$work/search.png"
docshot "$main" search
count=$(hits "$work/search.png")
[ "$count" = 23 ] || fail "hit count for 'méh': '$count', not 23"

# The viewer from a double click on the list's first row.
page l
px=$((bx - 50))
py=$((by - 101))
xdotool mousemove --window "$main" "$((px + 200))" "$((py + 32))" click --repeat 2 --delay 80 1
viewer=$(find_window "$app" " Találat:") || fail "no viewer after the double click"
assert_centred "$viewer" "the viewer"
assert_program_icon "$viewer" "the viewer"
sleep 0.5
steady_screenshot "$viewer" "$work/viewer-first.png"
# Next, twice: the navigator's third button (Panel2 at 0,97; navigator at 24,360).
click "$viewer" 254 473
click "$viewer" 254 473
steady_screenshot "$viewer" "$work/viewer.png"
cmp -s "$work/viewer-first.png" "$work/viewer.png" && fail "the navigator did not move"
docshot "$viewer" viewer
close_window "$viewer"
sleep 0.5
find_window "$app" " Találat:" 1 >/dev/null && fail "the viewer is still open"
running "$app" || fail "the program ended with the viewer"

page b
steady_screenshot "$main" "$work/intro.png"
docshot "$main" intro

# The end, as a user ends it: the close box and Yes.
close_window "$main"
question=$(find_window "$app" "Figyelem:") || fail "no exit question"
send_keys "$question" Return
wait_exit "$app" || fail "the program does not end after Yes"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after Yes"
[ ! -e "$work/Zelmor.db" ] || fail "Zelmor.db left behind after Yes"

echo "e2e search_viewer: passed"
