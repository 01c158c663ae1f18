#!/usr/bin/env bash
# lintian.sh DEB_DIR HARDENED: lintian on the one package in DEB_DIR, every
# tag shown (pedantic and informational ones too). Its errors fail, and so
# does any tag of what the package's making must get right: a section a
# binary does not need (the strip), and, when the build is HARDENED (ON), a
# protection missing from it.
set -uo pipefail
deb_dir=$1 hardened=$2
out=$(lintian --pedantic -I --fail-on error --tag-display-limit 0 "$deb_dir"/*.deb 2>&1)
status=$?
printf '%s\n' "$out"
[ "$status" = 0 ] || { echo "FAIL: lintian found errors" >&2; exit 1; }
pattern='binary-has-unneeded-section'
case $hardened in ON | on | TRUE | true | 1) pattern+='|hardening-' ;; esac
if grep -E ": ($pattern)" <<<"$out" >&2; then
  echo "FAIL: the tags above are the package's making's to avoid" >&2
  exit 1
fi
[ "$pattern" = binary-has-unneeded-section ] && echo "lintian: nothing left unstripped" || echo "lintian: nothing left unstripped or unprotected"
