#!/usr/bin/env bash
# End to end under Wine with Windows' High Contrast Black scheme in the
# user's colours (HKCU\Control Panel\Colors, which GetSysColor returns): the
# program follows it. Its face is black, the intro title is in the scheme's
# hyperlink colour, the author line in its menu-highlight colour (here not
# the highlight's, so that the two cannot be mistaken), and every text of
# the list and the intro page reads at 7 : 1.
#
# Environment: ZELMOR (tests/e2e/wine-run.sh), ZELMOR_EXE, WINEPREFIX (a
# prefix of this test's own: its colours are changed), XHELPER, SCREENREAD;
# E2E_SHOTS, the directory for the screenshots (list.png, intro.png).
set -uo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/../wine-prefix.sh"

e2e_folders
# This prefix's Wine server ends with the test.
trap 'wineserver -k </dev/null >/dev/null 2>&1; e2e_cleanup; rm -rf "$work"' EXIT

# Windows 10's High Contrast Black, with a menu highlight of its own. A
# high-contrast scheme draws the controls in the system's colours; Wine's
# own light visual style would not, so it is turned off, as a classic
# Windows scheme has it.
hyperlink="#ffff00"
menu_highlight="#00ff00"
reg=$work/high-contrast.reg
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Control Panel\Colors]
"ActiveBorder"="0 0 0"
"ActiveTitle"="0 0 255"
"AppWorkSpace"="0 0 0"
"Background"="0 0 0"
"ButtonAlternateFace"="0 0 0"
"ButtonDkShadow"="128 128 128"
"ButtonFace"="0 0 0"
"ButtonHilight"="255 255 255"
"ButtonLight"="192 192 192"
"ButtonShadow"="128 128 128"
"ButtonText"="255 255 255"
"GradientActiveTitle"="0 0 255"
"GradientInactiveTitle"="0 255 255"
"GrayText"="63 242 63"
"Hilight"="26 235 255"
"HilightText"="0 0 0"
"HotTrackingColor"="255 255 0"
"InactiveBorder"="255 255 255"
"InactiveTitle"="0 255 255"
"InactiveTitleText"="0 0 0"
"InfoText"="255 255 255"
"InfoWindow"="0 0 0"
"Menu"="0 0 0"
"MenuBar"="0 0 0"
"MenuHilight"="0 255 0"
"MenuText"="255 255 255"
"Scrollbar"="0 0 0"
"TitleText"="255 255 255"
"Window"="0 0 0"
"WindowFrame"="255 255 255"
"WindowText"="255 255 255"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"
REG

start_x
wineserver -k </dev/null >/dev/null 2>&1
wineserver -w </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
wine_twice reg import "$(windows_path "$reg")" || fail "the colours could not be imported into $WINEPREFIX"
# Wine reads the colours when its first program starts in a session.
wineserver -k </dev/null >/dev/null 2>&1
wineserver -w </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1

start_app "$work"
app=$APP_PID
main=$(find_window "$app" "Zelmor összes költeménye:" 60) || fail "no main window"
sleep 1
steady_screenshot "$main" "$shots/list.png"
send_keys "$main" alt+l
sleep 0.5
xdotool key --clearmodifiers b
sleep 1
steady_screenshot "$main" "$shots/intro.png"
close_window "$main"
question=$(find_window "$app" "Figyelem:" 20) || fail "no exit question"
send_keys "$question" Return
wait_exit "$app" 30 || fail "the program does not end after Yes"

measured=()
failed=()
# measure WHAT FILE [INK] X Y W H: the text in the rectangle reads at 7 : 1
# on a black ground, in the colour INK where one is given.
measure() {
  local what=$1 file=$2 want="" ratio ink under
  shift 2
  [[ $1 == \#* ]] && { want=$1; shift; }
  read -r ratio ink under < <("$SCREENREAD" contrast "$shots/$file" "$@") ||
    { failed+=("$what: nothing measured in $file"); return; }
  measured+=("$what ($file): $ratio:1 ($ink on $under)")
  awk -v r="$ratio" 'BEGIN { exit !(r >= 7) }' || failed+=("$what: $ratio:1 ($ink on $under)")
  [ "$under" = "#000000" ] || failed+=("$what: on $under, not on the scheme's black face")
  [ -z "$want" ] || [ "$ink" = "$want" ] || failed+=("$what: in $ink, not in the scheme's $want")
}
measure "poem titles" list.png 27 95 400 425
measure "dates" list.png 438 95 212 425
measure "intro title" intro.png "$hyperlink" 110 80 480 45
measure "author line" intro.png "$menu_highlight" 210 145 270 35
measure "addresses and links" intro.png 150 205 410 245
measure "closing line" intro.png 20 470 660 30
printf '%s\n' "${measured[@]}"
[ ${#failed[@]} -eq 0 ] || { printf "FAIL: %s\n" "${failed[@]}" >&2; exit 1; }
echo "e2e wine_high_contrast: passed"
