#!/usr/bin/env bash
# End to end under GNOME's high contrast, as a low-vision reader has it: the
# gtk3 platform theme, and GNOME's settings (GIO's keyfile backend stands in
# for dconf; the program reads them through GIO alike) naming the
# HighContrastInverse or HighContrast theme, or the high-contrast switch
# alone. The list and the intro page are photographed; every text there reads
# at 7 : 1 on a ground as dark (inverse) or light as the scheme's. A run
# that starts under Adwaita and is switched to HighContrastInverse while it
# runs shows the same. The default light run: the selected cell's text reads
# at 4.5 : 1, the focus marks on the page tabs and on the intro page's first
# link (which takes the focus with the page) at 3 : 1.
#
# Environment: ZELMOR, XHELPER, SCREENREAD; E2E_SHOTS, the directory for the
# screenshots (NAME-list.png, NAME-intro.png; light-cell.png).
set -uo pipefail
. "$(dirname "$0")/lib.sh"

e2e_folders

qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS) || fail "no qtpaths6"
[ -e "$qt_plugins/platformthemes/libqgtk3.so" ] ||
  skip "no platform theme libqgtk3.so in $qt_plugins (Debian's qt6-gtk-platformtheme)"
[ -e /usr/share/glib-2.0/schemas/org.gnome.desktop.a11y.interface.gschema.xml ] ||
  skip "no GNOME settings schemas (Debian's gsettings-desktop-schemas)"

home=$work/home
settings=$home/.config/glib-2.0/settings
mkdir -p "$settings"
# gnome_settings TEXT: GNOME's settings, as the keyfile holds them.
gnome_settings() {
  printf '%b' "$1" >"$settings/keyfile.new" && mv "$settings/keyfile.new" "$settings/keyfile"
}
gnome=(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CURRENT_DESKTOP=GNOME
  QT_QPA_PLATFORMTHEME=gtk3 GSETTINGS_BACKEND=keyfile)
inverse="[org/gnome/desktop/interface]\ngtk-theme='HighContrastInverse'\n"

start_x

# start NAME [ENV...]: starts the program; its main window's id in $main.
start() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  start_app "$work/$name" env "$@" "$ZELMOR"
  app=$APP_PID
  main=$(find_window "$app" "Zelmor összes költeménye:" 20) || fail "$name: no main window"
  sleep 0.5
}
# intro NAME: the intro page in front (Alt+L, B), photographed.
intro() {
  send_keys "$main" alt+l
  sleep 0.3
  xdotool key --clearmodifiers b
  sleep 0.5
  steady_screenshot "$main" "$shots/$1-intro.png"
}
# finish NAME: ends the program with the exit question's Yes.
finish() {
  local question
  close_window "$main"
  question=$(find_window "$app" "Figyelem:") || fail "$1: no exit question"
  send_keys "$question" Return
  wait_exit "$app" || fail "$1: the program does not end after Yes"
  [ "$EXIT_STATUS" = 0 ] || fail "$1: exit status $EXIT_STATUS after Yes"
}
# run NAME SETTINGS: the list and the intro page under GNOME's SETTINGS.
run() {
  gnome_settings "$2"
  start "$1" "${gnome[@]}"
  steady_screenshot "$main" "$shots/$1-list.png"
  intro "$1"
  finish "$1"
}

run gnome-inverse "$inverse"
run gnome-high "[org/gnome/desktop/interface]\ngtk-theme='HighContrast'\n"
run gnome-switch "[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n"

# Switched while it runs.
gnome_settings "[org/gnome/desktop/interface]\ngtk-theme='Adwaita'\n"
start switched "${gnome[@]}"
gnome_settings "$inverse"
sleep 1
steady_screenshot "$main" "$shots/switched-list.png"
intro switched
finish switched

# The default light look: the focus on the tabs at the start, then on the
# list's current cell (Tab).
start light -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME HOME="$home" XDG_CONFIG_HOME="$home/.config"
steady_screenshot "$main" "$shots/light-list.png"
send_keys "$main" Tab
sleep 0.5
steady_screenshot "$main" "$shots/light-cell.png"
intro light # from the list: the first link takes the focus
finish light

measured=()
failed=()
# brightness HEX: the sum of the colour's channels.
brightness() { echo $((16#${1:1:2} + 16#${1:3:2} + 16#${1:5:2})); }
# measure WHAT FILE MIN [dark|light] X Y W H: the text in the rectangle
# reads at MIN : 1 at least, on a ground darker (lighter) than its text.
measure() {
  local what=$1 file=$2 min=$3 ground=$4 ratio ink under
  shift 4
  read -r ratio ink under < <("$SCREENREAD" contrast "$shots/$file" "$@") ||
    { failed+=("$what: nothing measured in $file"); return; }
  measured+=("$what ($file): $ratio:1 ($ink on $under)")
  awk -v r="$ratio" -v m="$min" 'BEGIN { exit !(r >= m) }' ||
    failed+=("$what in $file: $ratio:1 ($ink on $under), under $min:1")
  case $ground in
  dark) [ "$(brightness "$under")" -lt "$(brightness "$ink")" ] ||
    failed+=("$what in $file: the ground $under is not dark under $ink") ;;
  light) [ "$(brightness "$under")" -gt "$(brightness "$ink")" ] ||
    failed+=("$what in $file: the ground $under is not light under $ink") ;;
  esac
}
for run in gnome-inverse:dark gnome-high:light gnome-switch:light switched:dark; do
  name=${run%%:*}
  ground=${run#*:}
  measure "menu" "$name-list.png" 7 "$ground" 0 0 120 18
  measure "page tabs" "$name-list.png" 7 "$ground" 75 30 150 20
  measure "poem titles" "$name-list.png" 7 "$ground" 27 95 400 425
  measure "dates" "$name-list.png" 7 "$ground" 438 95 212 425
  measure "hint line" "$name-list.png" 7 "$ground" 0 555 400 18
  measure "intro title" "$name-intro.png" 7 "$ground" 110 80 480 45
  measure "author line" "$name-intro.png" 7 "$ground" 210 145 270 35
  measure "addresses and links" "$name-intro.png" 7 "$ground" 150 205 410 245
  measure "closing line" "$name-intro.png" 7 "$ground" 20 470 660 30
done
# The selected cell (the first row's title), and the focus mark on the
# first tab and on the intro page's first link: a strip across its left
# line and the face beside it.
measure "selected cell" light-cell.png 4.5 dark 27 74 405 15
measure "tab focus mark" light-list.png 3 light 9 30 5 15
measure "link focus mark" light-intro.png 3 light 207 270 6 16
printf '%s\n' "${measured[@]}"
[ ${#failed[@]} -eq 0 ] || { printf "FAIL: %s\n" "${failed[@]}" >&2; exit 1; }
echo "e2e high_contrast: passed"
