#!/usr/bin/env bash
# The MSI under Wine, in a fresh prefix of its own, as a user meets it:
#  - on Windows 8.1 its launch condition refuses it and nothing is installed;
#  - on Windows 10 `msiexec /i … /qn` installs the install tree's files,
#    byte for byte, into %LOCALAPPDATA%\Programs\Zelmor, the Start-menu
#    shortcut (read back through the shell's IShellLink) starts Zelmor.exe
#    there in the profile folder with the icon, and the installed-programs
#    entry has the name, publisher, version and icon;
#  - the program started as the shortcut starts it (its target, its working
#    directory, no arguments) passes the end-to-end start-up and exit test,
#    which writes Zelmor.db in the profile folder and removes it;
#  - a newer MSI replaces the installed one, and the older one is then refused;
#  - `msiexec /x … /qn` removes every file, the shortcut and the entry, the
#    folders it made (%LOCALAPPDATA%\Programs too, which a fresh profile
#    does not have), its values under the user's key, and the Zelmor.db a
#    run that was killed left in the profile folder.
# The product's name is read back from Windows Installer's own record after
# an install under a Central European code page (1250) and after the
# upgrade under a Cyrillic one (1251), where the name's letters have other
# codes: the MSI names its strings' code page, so both read right.
# Wine stands in for the shell here: the Start menu itself, the Settings
# page "Apps" and the UAC prompt that would not come are not shown.
#
# Environment: MSI, MSI_NEWER (the same tree, a higher version), MSI_TREE
# (the install tree), MSI_VERSION, MSI_NEWER_VERSION, MSI_PUBLISHER (the
# maker), MSI_SUPPORT (the support address), LINKINFO
# (zelmor_linkinfo.exe), LINKINFO_PATH (WINEPATH for it), WINEPREFIX (made
# anew); for the end-to-end run XHELPER, ZELMOR_DB_FILE,
# E2E_SHOTS.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine-prefix.sh"

fail() {
  echo "FAIL: $*" >&2
  local f
  # The last msiexec step's log and the two newest files of Wine's errors.
  for f in $(ls -t "$logs"/*.log 2>/dev/null | head -n 1) $(ls -t "$logs"/*.err 2>/dev/null | head -n 2); do
    [ -s "$f" ] || continue
    echo "--- the end of $f:" >&2
    tr -d '\0\r' <"$f" | tail -n 15 >&2
  done
  exit 1
}
stop_wine() { wineserver -k </dev/null >/dev/null 2>&1; wineserver -w </dev/null >/dev/null 2>&1; }
trap stop_wine EXIT
logs=$WINEPREFIX.logs
# msiexec's exit code is the installer's, cut to a byte by Wine: 0 for
# success, 67 for 1603 (a fatal error, a launch condition among them).
# Wine's own errors go beside the installer's log: when a step fails, both
# are shown, for CI keeps nothing else of the prefix.
# Wine takes its code page from the locale it starts in: the installer runs
# in `locale`, in a Wine server of its own. The locale must be one the C
# library has, or Wine cannot name a file with letters beyond ASCII (the
# shortcut's): the two used are made for this test alone (LOCPATH).
locale=C.UTF-8
msiexec() { # log-name msiexec-arguments...
  local name=$1
  shift
  stop_wine
  LOCPATH=$logs/locales LC_ALL=$locale WINEDEBUG=fixme-all \
    wine msiexec "$@" /qn /l*v "$(windows_path "$logs/$name.log")" </dev/null >/dev/null 2>"$logs/$name.err"
}
# wine_query ARGUMENTS...: the output of a Wine command that only reads.
# Now and then a Wine process fails on its own, with nothing wrong in what it
# was asked; a query that fails is asked once more, and the retry is logged.
# The installer's own steps are never repeated.
wine_query() {
  local out
  out=$(wine "$@" </dev/null 2>>"$logs/wine.err") && { printf '%s\n' "$out"; return 0; }
  echo "wine $* ended with $?; asked once more" >>"$logs/wine.err"
  wine "$@" </dev/null 2>>"$logs/wine.err"
}
# The text of a registry key and its sub-keys, UTF-8.
reg_text() {
  local file=$logs/export.reg
  rm -f "$file"
  wine_query reg export "$1" "$(windows_path "$file")" /y >/dev/null || return 0
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
}

stop_wine
rm -rf "$WINEPREFIX" "$logs"
mkdir -p "$logs/locales"
for l in hu_HU ru_RU; do
  # localedef's status 1 means warnings only.
  localedef -i "$l" -f UTF-8 "$logs/locales/$l.UTF-8" >/dev/null 2>&1
  [ -f "$logs/locales/$l.UTF-8/LC_CTYPE" ] || fail "cannot make the locale $l.UTF-8 (Debian: locales)"
done
# C.UTF-8 beside them: LOCPATH is the only place looked in.
cp -r /usr/lib/locale/C.utf8 "$logs/locales/" || fail "no C.UTF-8 locale in /usr/lib/locale"
prepare_wine_prefix || fail "no Wine prefix"
# A user's profile folder (C:\users\<name>) and the folders the MSI uses.
profile=$(wine_query cmd /c 'echo %USERPROFILE%' | tr -d '\r')
[ -n "$profile" ] || fail "no profile folder"
profile_unix=$(unix_path "$profile")
profile_unix=${profile_unix%/}
installdir=$profile_unix/AppData/Local/Programs/Zelmor
startmenu="$profile_unix/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
lnk="$startmenu/Zelmor összes költeménye.lnk"
name="Zelmor összes költeménye"
programs=$profile_unix/AppData/Local/Programs
[ ! -e "$programs" ] || fail "a fresh profile has $programs already: the removal test needs it absent"
user_key="HKCU\\Software\\$MSI_PUBLISHER"

# Windows 8.1: refused, nothing left behind.
set_windows_version win81 || fail "cannot make the prefix Windows 8.1"
msiexec refused /i "$(windows_path "$MSI")"
status=$?
[ "$status" = 67 ] || fail "on Windows 8.1 msiexec /i ended with $status, not 67 (1603)"
[ ! -e "$installdir" ] && [ ! -e "$lnk" ] || fail "the refused install left files behind"
# Wine logs a launch condition that fails as the action's "Return value 0".
grep -aq "LaunchConditions. Return value 0" "$logs/refused.log" && grep -aq "WINDOWS_BUILD = 9600" "$logs/refused.log" ||
  fail "the refusal was not the Windows 10 launch condition's"
echo "refused on Windows 8.1 (exit 1603)"
set_windows_version win10 || fail "cannot make the prefix Windows 10"

# check_installed VERSION: the installed files, the shortcut and the entry.
check_installed() {
  local version=$1 tree_files installed_files f icon entry count info
  tree_files=$(cd "$MSI_TREE" && find . -type f | sort)
  installed_files=$(cd "$installdir" 2>/dev/null && find . -type f | sort)
  [ -n "$tree_files" ] && [ "$tree_files" = "$installed_files" ] ||
    fail "installed files differ from the install tree: $(diff <(echo "$tree_files") <(echo "$installed_files") | head -20)"
  while read -r f; do
    cmp -s "$MSI_TREE/$f" "$installdir/$f" || fail "installed $f differs from the tree's"
  done <<<"$tree_files"

  [ -f "$lnk" ] || fail "no Start-menu shortcut $lnk"
  [ "$(find "$startmenu" -type f | wc -l)" = 1 ] || fail "more than one file in the Start menu: $(ls "$startmenu")"
  info=$(WINEPATH=$LINKINFO_PATH wine_query "$LINKINFO" "$(windows_path "$lnk")" | tr -d '\r') ||
    fail "the shortcut cannot be read: $info"
  LINK_INFO=$info
  grep -qxF "target=$profile\\AppData\\Local\\Programs\\Zelmor\\Zelmor.exe" <<<"$info" ||
    fail "shortcut target: $info"
  grep -qxF "workdir=$profile\\" <<<"$info" || grep -qxF "workdir=$profile" <<<"$info" ||
    fail "shortcut working directory: $info"
  grep -qxF "arguments=" <<<"$info" || fail "shortcut arguments: $info"
  icon=$(sed -n 's/^icon=\(.*\),0$/\1/p' <<<"$info")
  [ -n "$icon" ] && cmp -s "$(unix_path "$icon")" "$here/../../resources/Zelmor.ico" ||
    fail "the shortcut's icon is not the program's: $info"

  # Windows Installer's own record of the product for this user, and the
  # entry of the installed programs (Wine keeps the latter in HKLM).
  entry=$(reg_text 'HKCU\Software\Microsoft\Installer\Products')
  count=$(grep -c "^\"ProductName\"=\"$name\"$" <<<"$entry")
  [ "$count" = 1 ] || fail "$count products named $name registered for the user"
  icon=$(sed -n 's/^"ProductIcon"="\(.*\)"$/\1/p' <<<"$entry" | sed 's/\\\\/\\/g')
  cmp -s "$(unix_path "$icon")" "$here/../../resources/Zelmor.ico" ||
    fail "the installed-programs icon is not the program's: $icon"
  entry=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall')
  grep -qxF "\"DisplayName\"=\"$name\"" <<<"$entry" || fail "no installed-programs entry named $name"
  grep -qxF "\"Publisher\"=\"$MSI_PUBLISHER\"" <<<"$entry" || fail "publisher is not $MSI_PUBLISHER"
  grep -qxF "\"URLInfoAbout\"=\"$MSI_SUPPORT\"" <<<"$entry" && grep -qxF "\"HelpLink\"=\"$MSI_SUPPORT\"" <<<"$entry" ||
    fail "the entry's links are not $MSI_SUPPORT: $(grep -E '^"(URLInfoAbout|HelpLink)"' <<<"$entry")"
  grep -qxF "\"DisplayVersion\"=\"$version\"" <<<"$entry" || fail "installed version is not $version"
  [ "$(grep -c '^"DisplayName"=' <<<"$entry")" = 1 ] || fail "more than one installed-programs entry"
}

locale=hu_HU.UTF-8 # code page 1250
msiexec install /i "$(windows_path "$MSI")" || fail "msiexec /i ended with $?"
check_installed "$MSI_VERSION"
echo "installed into $installdir; the shortcut: $(grep -E '^(target|workdir)=' <<<"$LINK_INFO" | tr '\n' ' ')"

# Started as the shortcut starts it, on an X server of its own.
target=$(sed -n 's/^target=//p' <<<"$LINK_INFO")
workdir=$(sed -n 's/^workdir=//p' <<<"$LINK_INFO")
workdir_unix=$(unix_path "$workdir")
stop_wine
E2E_CENTRE_SLACK=3 ZELMOR_EXE=$target ZELMOR=$here/../e2e/wine-run.sh E2E_WORKDIR=$workdir_unix \
  LC_ALL=C.UTF-8 bash "$here/../e2e/startup_exit.sh" || fail "the program started from the shortcut"
[ ! -e "$profile_unix/Zelmor.db" ] || fail "Zelmor.db left in the profile folder"
stop_wine
wineserver -p </dev/null >/dev/null 2>&1

# A newer version replaces it; the older one does not come back over it.
locale=ru_RU.UTF-8 # code page 1251
msiexec upgrade /i "$(windows_path "$MSI_NEWER")" || fail "msiexec /i of the newer version ended with $?"
check_installed "$MSI_NEWER_VERSION"
# English again: the checks below read Wine's log, which speaks the locale's
# language.
locale=C.UTF-8
msiexec downgrade /i "$(windows_path "$MSI")"
status=$?
[ "$status" = 67 ] || fail "the older MSI over the newer one ended with $status, not 67 (1603)"
grep -aq "LaunchConditions. Return value 0" "$logs/downgrade.log" && grep -aq "NEWER_VERSION_INSTALLED = {" "$logs/downgrade.log" ||
  fail "the older MSI was not refused for the newer one installed"
check_installed "$MSI_NEWER_VERSION"
echo "upgraded to $MSI_NEWER_VERSION; the older version refused over it"

# A run that did not end through the exit question (logoff, a killed
# process) leaves Zelmor.db in the profile folder.
cp "$ZELMOR_DB_FILE" "$profile_unix/Zelmor.db"
grep -qx '"c_Zelmor_exe"=dword:00000001' <<<"$(reg_text "$user_key")" ||
  fail "Zelmor.exe's key path is not under $user_key: $(reg_text "$user_key")"

# Removed: nothing of it is left.
msiexec remove /x "$(windows_path "$MSI_NEWER")" || fail "msiexec /x ended with $?"
[ ! -e "$installdir" ] || fail "left behind: $(cd "$installdir" && find . | head)"
[ ! -e "$programs" ] || fail "left behind: $programs ($(ls -A "$programs" | head))"
[ ! -e "$profile_unix/Zelmor.db" ] || fail "Zelmor.db left in the profile folder"
grep -q '^"' <<<"$(reg_text "$user_key")" && fail "values left under $user_key: $(reg_text "$user_key")"
[ ! -e "$lnk" ] || fail "the shortcut is left behind"
grep -q "$name" <<<"$(reg_text 'HKCU\Software\Microsoft\Installer\Products')" && fail "still registered for the user"
grep -q "$name" <<<"$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall')" && fail "still among the installed programs"
echo "removed: no file, folder, shortcut, value or entry left, Zelmor.db neither"
echo "msi install test: passed"
