# Makes the Wine prefix WINEPREFIX look like the Windows a user of the
# program has, before anything runs in it: Windows 10 (Wine's own default
# is older, and Qt 6 needs 10), Tahoma in the Fonts folder and ClearType font
# smoothing, and Windows' own hyperlink colour (Wine's light theme makes it
# a pale grey no link could be read in), so that what the tests see and
# screenshots show is what users see. Source it, then call
# prepare_wine_prefix. Wine's background services keep whatever output they
# were started with, so they get /dev/null.
# Tahoma comes from Debian's fonts-wine. The Wine server it starts stays
# (with the services wineboot starts), so that the commands after it do not
# each wait for them anew; the caller stops it (wineserver -k).

prepare_wine_prefix() {
  local fonts=$WINEPREFIX/drive_c/windows/Fonts reg
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot -i </dev/null >/dev/null 2>&1 || { echo "wineboot failed in $WINEPREFIX" >&2; return 1; }
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/" || return 1
  reg=$(mktemp --suffix=.reg)
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"Tahoma (TrueType)"="tahoma.ttf"
"Tahoma Bold (TrueType)"="tahomabd.ttf"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000002
"FontSmoothingGamma"=dword:00000578
"FontSmoothingOrientation"=dword:00000001

[HKEY_CURRENT_USER\Control Panel\Colors]
"HotTrackingColor"="0 102 204"
REG
  wine_twice reg import "$(windows_path "$reg")" ||
    { rm -f "$reg"; echo "the font settings could not be imported into $WINEPREFIX" >&2; return 1; }
  rm -f "$reg"
  set_windows_version win10
}

# set_windows_version win10|win81|...: the version Wine reports.
set_windows_version() {
  wine_twice winecfg -v "$1" || { echo "winecfg -v $1 failed" >&2; return 1; }
}

# wine_twice ARGUMENTS...: a Wine command that sets what it sets however
# often it runs, run a second time if it fails: now and then a Wine process
# fails on its own, with nothing wrong in what it was asked.
wine_twice() {
  wine "$@" </dev/null >/dev/null 2>&1 || wine "$@" </dev/null >/dev/null 2>&1
}

# windows_path UNIX-PATH: the path a Windows program in WINEPREFIX is given
# for it: C:\... inside the prefix's drive C, Z:\... (Wine's drive for /)
# elsewhere. Worked out here, not by `wine winepath`: every Wine process a
# test starts is one more that can fail for reasons of Wine's own.
windows_path() {
  local path drive_c
  path=$(realpath -m -- "$1") && drive_c=$(realpath -m -- "$WINEPREFIX/drive_c") || return 1
  case $path in
  "$drive_c") path='C:\' ;;
  "$drive_c"/*) path="C:${path#"$drive_c"}" ;;
  *) path="Z:$path" ;;
  esac
  printf '%s\n' "${path//\//\\}"
}

# unix_path WINDOWS-PATH: the Unix path of a drive-letter path in
# WINEPREFIX (dosdevices/c: for C:), as `wine winepath -u` gives it.
unix_path() {
  local path=$1 drive
  [[ $path == [A-Za-z]: || $path == [A-Za-z]:\\* ]] || return 1
  drive=${path:0:1}
  path=${path:2}
  printf '%s\n' "$WINEPREFIX/dosdevices/${drive,,}:${path//\\//}"
}
