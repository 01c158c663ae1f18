#!/usr/bin/env bash
# generic_install.sh BUILD_DIR METAINFO_NAME: what `cmake --install` puts for
# any distribution is the program, its desktop entry, AppStream entry,
# icons and manual page, and nothing that only Debian wants (its copyright
# file and changelog, a compressed manual page); the Debian package adds
# those.
set -uo pipefail
build=$1 metainfo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/tree/usr" >"$work/log" 2>&1 || {
  cat "$work/log"
  echo "FAIL: cmake --install" >&2
  exit 1
}
(cd "$work/tree" && find . -type f -o -type l | sed 's|^\./|/|' | sort) >"$work/found"
{
  echo /usr/bin/Zelmor
  echo /usr/share/applications/zelmor.desktop
  for size in 16 32 48 64 128 256; do echo "/usr/share/icons/hicolor/${size}x$size/apps/zelmor.png"; done
  echo /usr/share/man/man1/Zelmor.1
  echo "/usr/share/metainfo/$metainfo"
} | sort >"$work/expected"
if ! diff -u "$work/expected" "$work/found"; then
  echo "FAIL: cmake --install put other files than the program's own (+ extra, - missing)" >&2
  exit 1
fi
echo "generic install: $(wc -l <"$work/found") files, none Debian's alone"
