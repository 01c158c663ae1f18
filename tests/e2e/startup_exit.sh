#!/usr/bin/env bash
# End to end under a real X server: a first copy writes the collection and
# shows its window; a second copy in the same directory fails with
# "Hiba történt - 2 !" and leaves the first copy's file alone; closing the
# first copy's window asks the exit question, centred by its frame, which
# Escape does not answer and Enter answers Yes: the program ends and removes
# the file. The main window and the failure box are centred by their frames.
#
# Environment: ZELMOR, XHELPER, ZELMOR_DB_FILE (the collection the program
# embeds); E2E_SHOTS, a directory for screenshots (optional); E2E_WORKDIR,
# the working directory to start in, e.g. the one a shortcut names
# (optional: a new temporary one; a given one is left in place).
set -uo pipefail
. "$(dirname "$0")/lib.sh"

shots=${E2E_SHOTS:-}
[ -n "$shots" ] && mkdir -p "$shots"
shot() { [ -n "$shots" ] && screenshot "$1" "$shots/$2.png"; }

if [ -n "${E2E_WORKDIR:-}" ]; then
  work=$E2E_WORKDIR
  [ ! -e "$work/Zelmor.db" ] || fail "$work holds a Zelmor.db before the start"
  trap e2e_cleanup EXIT
else
  work=$(mktemp -d)
  trap 'e2e_cleanup; rm -rf "$work"' EXIT
fi

start_x

# First copy.
start_app "$work"
first=$APP_PID
main=$(find_window "$first" "Zelmor összes költeménye:") || fail "no main window"
[ "$(window_title "$main")" = "Zelmor összes költeménye:" ] || fail "caption: $(window_title "$main")"
[ -f "$work/Zelmor.db" ] || fail "no Zelmor.db in the working directory"
size=$(stat -c %s "$work/Zelmor.db")
expected=$(stat -c %s "$ZELMOR_DB_FILE") || fail "no collection $ZELMOR_DB_FILE"
[ "$size" = "$expected" ] || fail "Zelmor.db is $size bytes, not $expected"
cmp -s "$work/Zelmor.db" "$ZELMOR_DB_FILE" || fail "Zelmor.db differs from the embedded collection"
assert_centred "$main" "the main window"
assert_program_icon "$main" "the main window"
shot "$main" main-window

# Second copy in the same directory: its failure box, answered with Enter.
start_app "$work"
second=$APP_PID
box=$(find_window "$second" "Zelmor") || fail "the second copy shows no failure box"
assert_centred "$box" "the failure box"
assert_program_icon "$box" "the failure box"
shot "$box" second-copy-failure
if find_window "$second" "Zelmor összes költeménye:" 1 >/dev/null; then
  fail "the second copy shows its main window"
fi
send_keys "$box" Return
wait_exit "$second" || fail "the second copy does not end after OK"
[ "$EXIT_STATUS" != 0 ] || fail "the second copy reports success"
running "$first" || fail "the first copy ended"
cmp -s "$work/Zelmor.db" "$ZELMOR_DB_FILE" || fail "the second copy changed the first copy's file"

# Closing the first copy's window asks; Enter answers Yes.
close_window "$main"
question=$(find_window "$first" "Figyelem:") || fail "no exit question"
shot "$question" exit-question
assert_centred "$question" "the exit question"
# Escape is no answer: the question stands.
send_keys "$question" Escape
sleep 0.5
running "$first" || fail "Escape ended the program"
question=$(find_window "$first" "Figyelem:") || fail "Escape took the exit question away"
[ -f "$work/Zelmor.db" ] || fail "Escape removed Zelmor.db"
send_keys "$question" Return
wait_exit "$first" || fail "the program does not end after Yes"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after Yes"
[ ! -e "$work/Zelmor.db" ] || fail "Zelmor.db left behind after Yes"

echo "e2e startup_exit: passed"
