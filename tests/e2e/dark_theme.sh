#!/usr/bin/env bash
# End to end under GNOME with its dark style, as a user of Debian's default
# desktop has it: the gtk3 platform theme (qt6-gtk-platformtheme) and
# gtk-application-prefer-dark-theme in the user's GTK settings. The list and
# the intro page are photographed under plain X (the light run), under the
# dark style and under qt6ct with its dark colour scheme; every text measured
# there keeps at least the contrast against its background that it has in
# the light run.
#
# Environment: ZELMOR, XHELPER, SCREENREAD; E2E_SHOTS, the directory for the
# screenshots (light-, gnome-dark- and qt6ct-dark-, then list.png or intro.png).
set -uo pipefail
. "$(dirname "$0")/lib.sh"

e2e_folders

# A theme that is not there would be skipped silently by Qt.
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS) || fail "no qtpaths6"
for plugin in libqgtk3.so libqt6ct.so; do
  [ -e "$qt_plugins/platformthemes/$plugin" ] ||
    skip "no platform theme $plugin in $qt_plugins (Debian's qt6-gtk-platformtheme and qt6ct)"
done
scheme=/usr/share/qt6ct/colors/darker.conf
[ -e "$scheme" ] || skip "no qt6ct colour scheme $scheme (Debian's qt6ct)"

# A user's home with GNOME's dark style chosen, and qt6ct's dark scheme.
home=$work/home
mkdir -p "$home/.config/gtk-3.0" "$home/.config/qt6ct"
printf '[Settings]\ngtk-application-prefer-dark-theme=1\n' >"$home/.config/gtk-3.0/settings.ini"
printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' "$scheme" \
  >"$home/.config/qt6ct/qt6ct.conf"

start_x


# run NAME [ENV...]: starts the program with the environment given, takes
# NAME-list.png (the list, shown at the start) and NAME-intro.png, and ends
# it with the exit question's Yes.
run() {
  local name=$1 app main question
  shift
  mkdir -p "$work/$name"
  start_app "$work/$name" env "$@" "$ZELMOR"
  app=$APP_PID
  main=$(find_window "$app" "Zelmor összes költeménye:" 20) || fail "$name: no main window"
  sleep 0.5
  steady_screenshot "$main" "$shots/$name-list.png"
  send_keys "$main" alt+l
  sleep 0.3
  xdotool key --clearmodifiers b
  sleep 0.5
  steady_screenshot "$main" "$shots/$name-intro.png"
  close_window "$main"
  question=$(find_window "$app" "Figyelem:") || fail "$name: no exit question"
  send_keys "$question" Return
  wait_exit "$app" || fail "$name: the program does not end after Yes"
  [ "$EXIT_STATUS" = 0 ] || fail "$name: exit status $EXIT_STATUS after Yes"
}

run light -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME HOME="$home" XDG_CONFIG_HOME="$home/.config"
run gnome-dark HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3
run qt6ct-dark -u XDG_CURRENT_DESKTOP HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORMTHEME=qt6ct
# measure WHAT PAGE X Y W H: the text in the rectangle of PAGE (list,
# intro; the window's inside, with room for the few pixels by which a
# theme's menu font moves the pages) has at least its light-run contrast
# under each dark theme. All is measured before anything fails.
measured=()
failed=()
measure() {
  local what=$1 page=$2 run light light_ink light_ground dark dark_ink dark_ground
  shift 2
  read -r light light_ink light_ground < <("$SCREENREAD" contrast "$shots/light-$page.png" "$@") ||
    fail "$what: nothing measured in the light run"
  measured+=("$what: light $light:1 ($light_ink on $light_ground)")
  for run in gnome-dark qt6ct-dark; do
    read -r dark dark_ink dark_ground < <("$SCREENREAD" contrast "$shots/$run-$page.png" "$@") ||
      fail "$what: nothing measured in $run"
    measured+=("  $run $dark:1 ($dark_ink on $dark_ground)")
    awk -v d="$dark" -v l="$light" 'BEGIN { exit !(d >= l) }' ||
      failed+=("$what: contrast $dark:1 ($dark_ink on $dark_ground) in $run, $light:1 in the light run")
  done
}
measure "poem titles" list 27 95 400 425
measure "dates" list 438 95 212 425
measure "intro title" intro 110 80 480 45
measure "author line" intro 210 145 270 35
measure "addresses and links" intro 150 205 410 245
measure "closing line" intro 20 470 660 30
printf '%s\n' "${measured[@]}"
[ ${#failed[@]} -eq 0 ] || { printf "FAIL: %s\n" "${failed[@]}" >&2; exit 1; }
echo "e2e dark_theme: passed"
