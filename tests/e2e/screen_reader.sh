#!/usr/bin/env bash
# End to end with a real screen reader: Debian's Orca, speaking to nothing,
# hears the program under Xvfb while a scripted keyboard walk goes through
# it as a blind user would: the window title, the page tabs, the grid with
# its current row, Enter opening the viewer with the poem's title and date
# note, Ctrl+Right speaking each word it passes (the first one too),
# reading on and navigator presses by pointer, Tab and Space, and
# Alt+Right/End (each tells the poem it moves to, or that Next is
# unavailable at the end, and Orca stays in the viewer) with the list
# following them, the viewer read whole by flat review after a move in
# the list while it was hidden, the five links by Tab and Enter and the
# introduction page read whole by flat review after Orca's status-bar
# command had looked through it while hidden, the phrase box
# with Ctrl+Left and Ctrl+Right (the program stays responsive), the search
# with its hit count spoken with the phrase box on the way back and read
# by Orca's flat review, and the exit question.
# Each step asserts what Orca says, read from its debug log after the
# step's mark.
#
# Environment: ZELMOR, XHELPER, ORCA_RUN (orca_run.py); E2E_SHOTS, the
# directory where Orca's log is left (orca.log); E2E_TIME_FACTOR stretches
# every wait (default 1).
set -uo pipefail

# Orca and the program need an accessibility bus of their own: a D-Bus
# session for this test alone, started with a scratch home, so that the bus
# launcher's socket and Orca's settings never touch the user's.
if [ -z "${E2E_SESSION_HOME:-}" ]; then
  . "$(dirname "$0")/../common/skip.sh"
  needs dbus-run-session dbus-daemon
  home=$(mktemp -d)
  mkdir -m 700 "$home/runtime"
  E2E_SESSION_HOME=$home HOME=$home XDG_RUNTIME_DIR=$home/runtime \
    XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
    dbus-run-session -- bash "$0" 2>&1 | grep -v "Failed to set fd limit\|Activating service\|Successfully activated\|SpiRegistry daemon\|QSpiApplication::keyEventError"
  status=${PIPESTATUS[0]}
  rm -rf "$home"
  exit "$status"
fi

. "$(dirname "$0")/lib.sh"
/usr/bin/python3 -c "import orca.orca, pyatspi" 2>/dev/null ||
  skip "Orca and its AT-SPI bindings are missing (Debian's orca and python3-pyatspi)"
e2e_folders
factor=${E2E_TIME_FACTOR:-1}
log=$work/orca.log
# Orca's log is kept beside the screenshots: what it heard, and why not.
trap 'cp -f "$log" "$shots/orca.log" 2>/dev/null; e2e_cleanup; rm -rf "$work"' EXIT

# The collection's first rows, in the program's own order (its list-all
# statement has no ORDER BY: SQLite's table order, as here).
title() {
  sqlite3 "$work/Zelmor.db" "select CIM from tbl_Data limit 1 offset $1" | sed 's/ *$//'
}

# literal TEXT: TEXT as an extended regular expression matching only itself.
literal() {
  printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g'
}

# poem N: the N-th row's title and date note as the viewer tells them, as
# a pattern.
poem() {
  local said
  said=$(sqlite3 "$work/Zelmor.db" "select CIM || ' ' || coalesce(DATUM, '') from tbl_Data limit 1 offset $1" | sed 's/ *$//')
  literal "$said"
}
# line N K: the K-th line of the N-th row's text as Orca reads it, as a
# pattern ("blank" for an empty line).
line() {
  local text
  text=$(sqlite3 "$work/Zelmor.db" "select VERS from tbl_Data limit 1 offset $1" | tr -d '\r' | sed -n "$2p" | sed 's/^ *//; s/ *$//')
  [ -n "$text" ] && literal "$text" || printf 'blank'
}

# mark: what Orca says from now on is what the next `hear` looks at.
mark() {
  heard_from=$(stat -c %s "$log")
}
# spoken: the utterances since the mark, one a line (a flat review's have
# no voice settings after them).
spoken() {
  tail -c +$((heard_from + 1)) "$log" |
    sed -n -E "s/^.* - SPEECH OUTPUT: '(.*)' ?(\[?\{.*|None)$/\1/p"
}
# hear WHAT PATTERN [SECONDS]: waits until Orca has said something matching
# PATTERN (grep -E) since the mark; fails with what it did say.
hear() {
  local what=$1 pattern=$2 seconds=$((${3:-10} * factor)) i
  for i in $(seq $((seconds * 10))); do
    spoken | grep -qE -- "$pattern" && return 0
    running "$orca" || fail "Orca ended before $what: $(tail -n 5 "$log")"
    sleep 0.1
  done
  fail "$what: Orca did not say /$pattern/ in ${seconds} s; it said: $(spoken | tr '\n' '|')"
}
# settle: waits until Orca's log has been still for 0.3 s (at most 5 s).
# A key that reaches a busy Orca is handed to the program without it after
# Qt's short wait, and Orca then takes the caret's move for the previous
# key's.
settle() {
  local i size still=0
  size=$(stat -c %s "$log")
  for i in $(seq $((50 * factor))); do
    sleep 0.1
    if [ "$(stat -c %s "$log")" = "$size" ]; then
      still=$((still + 1))
      [ "$still" -ge 3 ] && return 0
    else
      size=$(stat -c %s "$log")
      still=0
    fi
  done
}
# key KEY: one key, or a chord (ctrl+Left) held as a hand holds it: the
# modifiers go down first, and the key only once Orca has taken them in.
# (xdotool's chord comes within a millisecond; when Orca is busy, Qt hands
# the key over before Orca has seen the modifiers, and Orca takes the
# caret's move for a plain Left.)
key() {
  local keys
  IFS=+ read -r -a keys <<<"$1"
  if [ "${#keys[@]}" -gt 1 ]; then
    xdotool keydown --clearmodifiers "${keys[@]:0:${#keys[@]}-1}"
    settle
    xdotool key "${keys[-1]}"
    xdotool keyup "${keys[@]:0:${#keys[@]}-1}"
  else
    xdotool key --clearmodifiers "$1"
  fi
}
# twice KEY: KEY pressed twice in a row, as Orca's double commands want,
# with Orca's modifier (Insert) held if KEY starts with "Insert+".
twice() {
  local k=${1#Insert+}
  if [ "$k" != "$1" ]; then
    xdotool keydown --clearmodifiers Insert
    settle
    xdotool key --delay 80 "$k" "$k"
    xdotool keyup Insert
  else
    xdotool key --clearmodifiers --delay 80 "$k" "$k"
  fi
}
# review WINDOW WHAT PATTERN...: Orca's flat review reads the whole window
# (keypad plus, twice) and says each PATTERN.
review() {
  local id=$1 what=$2 pattern
  shift 2
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  settle
  mark
  twice KP_Add
  for pattern in "$@"; do
    hear "$what" "$pattern"
  done
}

# press WINDOW WHAT PATTERN KEY: the window gets the focus and the key,
# then hear PATTERN.
press() {
  local id=$1 what=$2 pattern=$3
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  settle
  mark
  key "$4"
  hear "$what" "$pattern"
}
# choose WHAT PATTERN KEY: a key for the open menu (its popup has the
# keyboard; focusing the window again would close it), then hear PATTERN.
choose() {
  settle
  mark
  key "$3"
  hear "$1" "$2"
}

# The desktop's opener of addresses: a stand-in that records its address.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH" BROWSER="$work/bin/xdg-open" DEFAULT_BROWSER="$work/bin/xdg-open"

start_x
# Qt joins the accessibility bus whatever the desktop's setting says.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Orca first, as a user's session has it, and ready before the program.
/usr/bin/python3 "$ORCA_RUN" "$work/orca" "$log" >"$work/orca.out" 2>&1 &
orca=$!
E2E_PIDS+=("$orca")
for i in $(seq $((200 * factor))); do
  grep -q "ORCA: Starting ATSPI registry" "$log" 2>/dev/null && break
  running "$orca" || fail "Orca did not start: $(cat "$work/orca.out")"
  sleep 0.1
done
grep -q "ORCA: Starting ATSPI registry" "$log" || fail "Orca not ready in $((20 * factor)) s"
mark

start_app "$work"
app=$APP_PID
main=$(find_window "$app" "Zelmor összes költeménye:" $((10 * factor))) || fail "no main window"
hear "start" "^Zelmor összes költeménye: frame" 20
first=$(title 0)
second=$(title 1)
third=$(title 2)
[ -n "$first" ] && [ -n "$second" ] && [ -n "$third" ] || fail "no titles in Zelmor.db"
first=$(literal "$first")
second=$(literal "$second")
third=$(literal "$third")

# Orca's status-bar command (Insert and keypad Enter twice) looks through
# the whole window, the hidden pages too: what it reads there it keeps as
# not visible, and flat review below must still find it once it is shown.
settle
mark
twice Insert+KP_Enter
hear "the status bar" "."
settle

# The page tabs hold the focus after start-up; Ctrl+Tab turns them.
press "$main" "the second tab" "^Keresés page tab" ctrl+Tab
press "$main" "the third tab" "^Bemutatkozás page tab" ctrl+Tab
press "$main" "the first tab again" "^Lexikon page tab" ctrl+Tab

# Into the grid: the table with all its rows (not the block fetched so far)
# and the current row, not the table alone.
press "$main" "entering the grid" "^table with 406 rows 2 columns" Tab
hear "the grid's current row" "^$first"
press "$main" "the next row" "^$second" Down

# Enter opens the viewer on that row: its title and the poem.
press "$main" "Enter on the grid" "^ Találat: dialog $(poem 1)$" Return
viewer=$(find_window "$app" " Találat:" $((10 * factor))) || fail "no viewer after Enter"
hear "the viewer's text" "^Vers read only text"
# The first Ctrl+Right from the text's start speaks the word it passes, and
# so does the next.
words=$(sqlite3 "$work/Zelmor.db" "select VERS from tbl_Data limit 1 offset 1" | tr -d '\r' | sed -n 1p)
read -r word1 word2 _ <<<"$words"
press "$viewer" "the first Ctrl+Right" "^$(literal "$word1")$" ctrl+Right
press "$viewer" "the second Ctrl+Right" "^$(literal "$word2")$" ctrl+Right

# The user reads on (Down: the lines after the title), then clicks the
# navigator's Next (it takes no focus). The text's caret goes back to the
# new poem's start and Orca reads that line: the poem it moved to.
press "$viewer" "reading the poem" "." Down
press "$viewer" "reading on" "." Down
settle
mark
xdotool mousemove --window "$viewer" 254 473 click 1
hear "the navigator's Next" "^$third"
# The navigator from the keyboard: Tab from the text to Next (past First
# and Prior), Space twice; each press tells the poem it moved to, and the
# focus stays in the viewer (the grid that follows tells nothing).
press "$viewer" "Tab to First" "^Első rekord push button" Tab
press "$viewer" "Tab to Prior" "^Előző rekord push button" Tab
press "$viewer" "Tab to Next" "^Következő rekord push button" Tab
press "$viewer" "Space on Next" "^notification $(poem 3)" space
press "$viewer" "Space on Next again" "^notification $(poem 4)" space
press "$viewer" "Alt+Right on Next" "^notification $(poem 5)" alt+Right
# Back to the text (Tab past Last), Alt+Right twice there, then reading on
# speaks the new poem's second line, from the viewer.
press "$viewer" "Tab to Last" "^Utolsó rekord push button" Tab
press "$viewer" "Tab to the text" "^Vers read only text" Tab
press "$viewer" "Alt+Right in the text" "^notification $(poem 6)" alt+Right
press "$viewer" "Alt+Right in the text again" "^notification $(poem 7)" alt+Right
press "$viewer" "reading the new poem" "^$(line 7 2)$" Down
spoken | grep -q "row [0-9]* of\|table" && fail "the grid took Orca's focus: $(spoken | tr '\n' '|')"
# The last poem, and Next at the end says it is unavailable.
last=$(sqlite3 "$work/Zelmor.db" "select count(*) - 1 from tbl_Data")
press "$viewer" "Alt+End" "^notification $(poem "$last")" alt+End
press "$viewer" "Alt+Right at the end" "^notification Következő rekord: nem elérhető" alt+Right
# The main window's close request while the viewer is open (mutter lets
# the user make one; here Qt drops it, as the window is blocked): no exit
# question, and the viewer stays in front with Orca in it.
settle
close_window "$main"
find_window "$app" "Figyelem:" 2 >/dev/null && fail "the exit question beside the viewer"
running "$app" || fail "the program ended on the close request"
# The list follows: closing the viewer (Alt+F4, openbox's close) tells the
# grid's row where the navigator stopped.
press "$viewer" "closing the viewer" "^Zelmor összes költeménye: frame" alt+F4
hear "the row the navigator moved to" "^$(literal "$(title "$last")")"
find_window "$app" " Találat:" 1 >/dev/null && fail "the viewer is still open"
# A move in the list while the viewer is hidden tells Orca of its labels
# and buttons; opened again, the viewer is read whole by flat review.
press "$main" "the row before" "^$(literal "$(title $((last - 1)))")" Up
press "$main" "Enter on the row before" "^ Találat: dialog $(poem $((last - 1)))$" Return
viewer=$(find_window "$app" " Találat:" $((10 * factor))) || fail "no viewer after Enter"
note=$(sqlite3 "$work/Zelmor.db" "select coalesce(DATUM, '') from tbl_Data limit 1 offset $((last - 1))" | sed 's/ *$//')
review "$viewer" "flat review of the viewer" "^$(literal "$(title $((last - 1)))")$" \
  "^$(literal "${note:-Fotó Felolvas}")$" "^Első rekord Előző rekord Következő rekord Utolsó rekord$"
press "$viewer" "leaving flat review" "^Leaving flat review" KP_Subtract
press "$viewer" "closing the viewer again" "^Zelmor összes költeménye: frame" alt+F4

# The introduction page by its menu (Alt+L, B): the focus goes to its first
# link; Tab reaches the others in page order, Enter opens each (a stand-in
# for the desktop's opener records what it was given).
press "$main" "the menu for the introduction" "^Lexikon" alt+l
choose "the introduction page" "^E-mail: .* link" b
n=0
for link in "E-mail: " "https?://" "https?://" "https?://" "Android alkalmazások - Google Play"; do
  n=$((n + 1))
  [ "$n" = 1 ] || press "$main" "Tab to link $n" "^$link.* link" Tab
  settle
  mark
  key Return
  for i in $(seq $((50 * factor))); do
    [ "$(wc -l <"$work/opened" 2>/dev/null || echo 0)" -ge "$n" ] && break
    sleep 0.1
  done
  [ "$(wc -l <"$work/opened" 2>/dev/null || echo 0)" -ge "$n" ] || fail "link $n opened nothing"
done
head -n 1 "$work/opened" | grep -q "^mailto:" || fail "the first link is not the mail: $(cat "$work/opened")"
# Flat review reads the page, and its five links.
review "$main" "flat review of the introduction" "^E-mail: olvaso@" "^Android alkalmazások - Google Play"
[ "$(spoken | grep -cE "https?://")" -ge 3 ] || fail "flat review missed the web links: $(spoken | tr '\n' '|')"
press "$main" "leaving flat review" "^Leaving flat review" KP_Subtract

# The search page by its menu (Alt+L, K): the focus goes to the phrase box.
press "$main" "the menu" "^Lexikon" alt+l
choose "the search page" "^Keresendő kifejezés: text" k
settle
mark
xdotool type --delay 60 "méh"
hear "typing" "^h $"
# Ctrl+Left and Ctrl+Right: Orca asks for the word at the caret, at the
# phrase's end too, where Qt's own text interface used to loop for good.
press "$main" "Ctrl+Left" "^méh$" ctrl+Left
press "$main" "Ctrl+Right" "^méh$" ctrl+Right
# Still responsive: the next key moves the focus and Orca hears of it.
press "$main" "Tab after the words" "^Keresés indítása push button" Tab
running "$app" || fail "the program ended in the phrase box"

# The start button: the list comes to the front, as long as the hits.
press "$main" "the search" "^table with 23 rows 2 columns" space

# Back on the search page, Orca speaks the phrase box with its phrase, then
# the hit count that describes it; its flat review reads the lines below
# the phrase box (keypad 9, the next line) until the hit count's.
press "$main" "the menu again" "^Lexikon" alt+l
choose "the search page again" "^méh" k
hear "the hit count with the phrase" "^Keresés eredménye /találat/: 23\.?$"
press "$main" "flat review" "^méh" KP_Up
for i in 1 2 3 4; do
  press "$main" "the next line" "." KP_Prior
  spoken | grep -q "Keresés eredménye" && break
done
hear "the hit count" "^Keresés eredménye /találat/: 23$"
press "$main" "leaving flat review" "^Leaving flat review" KP_Subtract

# The close box (Alt+F4): the exit question is spoken, Yes has the focus.
press "$main" "the exit question" "Figyelem:" alt+F4
hear "the question" "^Biztosan be kívánja fejezni a program használatát \?"
hear "the default answer" "^Yes push button"
question=$(find_window "$app" "Figyelem:" $((10 * factor))) || fail "no exit question"
send_keys "$question" Return
wait_exit "$app" $((10 * factor)) || fail "the program does not end after Yes"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after Yes"
[ ! -e "$work/Zelmor.db" ] || fail "Zelmor.db left behind after Yes"

# Orca ends on SIGTERM, saying so; within the bounds, or it is killed.
kill "$orca" 2>/dev/null
wait_exit "$orca" $((10 * factor)) || kill -9 "$orca" 2>/dev/null

echo "e2e screen_reader: passed"
