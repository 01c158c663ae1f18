#!/usr/bin/env bash
# build_info.sh DEB_DIR CXX QT_CORE: beside the package lies its build
# information: the package's checksum, and the installed versions of the
# packages that made it, among them the compiler's and Qt's (CXX, QT_CORE:
# the files the build used).
set -uo pipefail
deb_dir=$1 cxx=$2 qt_core=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
deb=$(ls "$deb_dir"/*.deb)
info=${deb%.deb}.build-info
[ -f "$info" ] || { echo "FAIL: no $info beside the package" >&2; exit 1; }
cat "$info"
sha=$(sha256sum "$deb" | cut -d' ' -f1)
grep -qx " $sha $(stat -c %s "$deb") $(basename "$deb")" "$info" || fail "the checksum is not the package's ($sha)"
for file in "$cxx" "$qt_core"; do
  package=$(dpkg-query -S "$(realpath "$file")" 2>/dev/null | head -n 1 | sed 's/[:,].*//')
  [ -n "$package" ] || { fail "no package owns $file"; continue; }
  version=$(dpkg-query -W -f='${Version}' "$package")
  grep -qxF " $package (= $version)," "$info" || grep -qxF " $package (= $version)" "$info" ||
    fail "$package $version (of $file) is not listed"
done
! grep -n "in no package" "$info" || fail "files of no package listed"
[ "$status" = 0 ] && echo "build information: $(grep -c '(= ' "$info") packages"
exit $status
