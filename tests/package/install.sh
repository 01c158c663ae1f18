#!/usr/bin/env bash
# The Debian package the way a user has it: `apt-get install ./….deb`; the
# program started under a real X server the way a desktop starts it from the
# menu (the desktop entry's Exec line, looked up in PATH, in a fresh home
# directory); its main window, of the class the entry names, and Zelmor.db
# in that directory; the exit
# question answered with Enter; the file gone. Under strace, so that every
# file the program creates, writes, renames or removes is seen: all of them
# lie in that directory. Then the package is purged, and every path that
# `dpkg -L` listed is gone (directories other packages still use may stay).
# Whatever happens, the package is not left installed.
#
# It changes this machine, so it runs only when asked:
# ZELMOR_TEST_INSTALL_PACKAGE=1 (scripts/test sets it); and as root only.
# Otherwise, or without a tool it needs, it is skipped (exit 77, skip.sh).
# Environment: DEB_DIR (the folder holding the one .deb), XHELPER,
# ZELMOR_DB_FILE (the collection the program embeds).
set -uo pipefail
. "$(dirname "$0")/../e2e/lib.sh"

[ "${ZELMOR_TEST_INSTALL_PACKAGE:-}" = 1 ] ||
  skip "installs and purges the package on this machine; ZELMOR_TEST_INSTALL_PACKAGE=1 allows it"
[ "$(id -u)" = 0 ] || skip "installing a package needs root (CI runs the tests as root)"
command -v apt-get >/dev/null && command -v dpkg >/dev/null || skip "not a Debian system: no apt-get or dpkg"
needs strace strace
needs dbus-daemon dbus-daemon
needs_x

debs=("$DEB_DIR"/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "not exactly one package in $DEB_DIR: ${debs[*]}"
deb=${debs[0]}
name=$(dpkg-deb -f "$deb" Package) || fail "$deb is no Debian package"
status() { dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null; }
case $(status) in
  "" | not-installed) ;;
  *) skip "$name is already on this machine ($(status)); this test would remove it" ;;
esac

work=$(mktemp -d)
installed=
bus_pid=
cleanup() {
  e2e_cleanup
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  if [ -n "$installed" ]; then
    apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "$name" >/dev/null 2>&1 ||
      dpkg --purge "$name" >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

export DEBIAN_FRONTEND=noninteractive
apt_get() {
  apt-get -y -o DPkg::Lock::Timeout=300 "$@" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "apt-get $*"
  }
}

# Installed as a user installs a downloaded package (with its recommends).
installed=yes
apt_get install "$deb"
[ "$(status)" = installed ] || fail "$name is not installed after apt-get install"
dpkg -L "$name" >"$work/files" || fail "dpkg -L $name"
while read -r path; do
  [ -e "$path" ] || fail "dpkg -L lists $path, which is not there"
done <"$work/files"
for expected in /usr/bin/Zelmor /usr/share/applications/zelmor.desktop \
                /usr/share/man/man1/Zelmor.1.gz /usr/share/doc/"$name"/copyright \
                /usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/zelmor.png; do
  grep -qx "$expected" "$work/files" || fail "the package does not install $expected"
done
grep -q '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files" || fail "the package installs no AppStream entry"

# The command line of the menu entry: its Exec key, field codes dropped (the
# reader takes no files); no Path key, so the desktop's working directory,
# the home directory, is the program's.
entry=/usr/share/applications/zelmor.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || fail "no Exec line in $entry"
! grep -q '^Path=' "$entry" || fail "$entry sets a working directory of its own"
case $exec_line in *[\"\'\\]*) fail "Exec line with quoting, not understood here: $exec_line" ;; esac
exec_line=${exec_line//%[fFuUick]/}
read -ra command <<<"${exec_line//%%/%}"
desktop_path=/usr/local/bin:/usr/bin:/bin
program=$(PATH=$desktop_path command -v "${command[0]}") || fail "${command[0]} is not found in $desktop_path"
grep -qx "$program" "$work/files" || fail "the menu entry starts $program, which the package does not install"

# A user who has never run it: an empty home directory, the runtime folder a
# desktop session provides, no other XDG folders named.
home=$work/home
runtime=$work/runtime
trace=$work/trace
mkdir -m 700 "$home" "$runtime" "$trace"

start_x
# A desktop session has a session bus and starts its programs inside it.
# Without one, D-Bus autolaunch (where dbus-x11 is installed) would start a
# bus for the program and write ~/.dbus into the fresh home: the machine,
# not the program.
bus=$(dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1) || fail "no session bus"
bus_address=$(sed -n 1p <<<"$bus")
bus_pid=$(sed -n 2p <<<"$bus")
[ -n "$bus_address" ] && [ -n "$bus_pid" ] || fail "the session bus told no address: $bus"
# strace -D: the tracer runs apart, so APP_PID is the program itself.
start_app "$home" env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    HOME="$home" XDG_RUNTIME_DIR="$runtime" PATH="$desktop_path" \
    DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    strace -D -ff -q -z -y -o "$trace/t" \
      -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,rmdir,truncate,chmod,fchmodat,chown,lchown,fchownat,utime,utimes,utimensat,futimesat,mknod,mknodat \
      "${command[@]}"
app=$APP_PID
main=$(find_window "$app" "Zelmor összes költeménye:" 30) || fail "no main window"
# The desktop ties the window to the menu entry by the window's X11 class,
# which the entry names.
wm_class=$(xprop -id "$main" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$startup_wm_class" ] || fail "$entry names no StartupWMClass"
[ "$wm_class" = "$startup_wm_class" ] ||
  fail "the main window's class is \"$wm_class\", the entry's StartupWMClass \"$startup_wm_class\""
[ -f "$home/Zelmor.db" ] || fail "no Zelmor.db in the home directory"
cmp -s "$home/Zelmor.db" "$ZELMOR_DB_FILE" || fail "Zelmor.db differs from the embedded collection"
[ "$(ls -A "$home")" = Zelmor.db ] || fail "the home directory holds more than Zelmor.db: $(ls -A "$home")"

close_window "$main"
question=$(find_window "$app" "Figyelem:" 20) || fail "no exit question"
send_keys "$question" Return
wait_exit "$app" 30 || fail "the program does not end after Yes"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after Yes"
[ -z "$(ls -A "$home")" ] || fail "left in the home directory: $(ls -A "$home")"

# The tracer writes its last line when the program has gone.
for i in $(seq 100); do
  grep -q '^+++ exited' "$trace/t.$app" 2>/dev/null && break
  sleep 0.1
done
grep -q '^+++ exited' "$trace/t.$app" || fail "the trace did not end"

# Every successful call that changes the file system, each of its paths
# made absolute (relative to the working directory, or to the directory that
# strace -y names for the descriptor), must stay inside the home directory.
# Character devices (/dev/null) opened for writing change nothing.
writes=$(cat "$trace"/t.* | HOME_DIR=$home perl -ne '
  my ($call, $args) = /^(\w+)\((.*)\)\s+=\s+\d/ or next;
  next if $call =~ /^open/ && $args !~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/;
  while ($args =~ /(?:(AT_FDCWD(?:<[^>]*>)?|\d+<[^>]*>), )?"((?:[^"\\]|\\.)*)"/g) {
    my ($dir, $path) = ($1, $2);
    if ($path !~ m{^/}) {
      my $base = (defined $dir && $dir =~ /<(.*)>/) ? $1 : $ENV{HOME_DIR};
      $path = "$base/$path";
    }
    next if $path =~ m{^/dev/} && -c $path;
    print "$call $path\n";
  }')
outside=$(printf '%s\n' "$writes" | grep -v " $home/" | grep -v '^$')
[ -z "$outside" ] || fail "written outside the working directory: $outside"
# The trace is complete enough to show the file's own life.
printf '%s\n' "$writes" | grep -q "^open.* $home/Zelmor.db$" || fail "the trace does not show Zelmor.db written"
printf '%s\n' "$writes" | grep -q "^unlink.* $home/Zelmor.db$" || fail "the trace does not show Zelmor.db removed"

# Removed with its configuration; nothing of it stays.
apt_get purge "$name"
installed=
[ "$(status)" != installed ] || fail "$name is still installed after apt-get purge"
while read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    # A directory may stay when another package owns it or puts files in it.
    [ -z "$(ls -A "$path")" ] || continue
    dpkg -S "$path" >/dev/null 2>&1 && continue
    fail "empty directory $path left behind"
  fi
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path left behind after purge"
done <"$work/files"

echo "package install: passed ($(basename "$deb"))"
