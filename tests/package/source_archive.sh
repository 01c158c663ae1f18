#!/usr/bin/env bash
# source_archive.sh: HEAD as a distribution or a user downloads it, a
# `git archive`, built where git is missing: it configures, takes the
# commit's time from .source-date-epoch, and its release build makes a
# package whose program has a distribution's protections (hardening-check)
# and that lintian finds nothing to strip or protect in.
# Run by scripts/test; needs git (for the archive only), devscripts, lintian.
#   tests/package/source_archive.sh [PROGRAM]
# PROGRAM: where the release build's Zelmor is copied, for scripts/test's
# start-up budget, which measures the program as released.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: source archive: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commit_time=$(git -C "$top" log -1 --format=%ct) || fail "no commit to archive"
mkdir "$work/src"
git -C "$top" archive HEAD | tar -x -C "$work/src" || fail "git archive HEAD"
cd "$work/src"
# Where git is missing, CMake finds none.
env -u SOURCE_DATE_EPOCH cmake --preset release -DCMAKE_DISABLE_FIND_PACKAGE_Git=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "does not configure"; }
grep -qx -- "-- Time stamp of the build: $commit_time (from .source-date-epoch)" "$work/configure.log" ||
  fail "not dated by the commit ($commit_time): $(grep 'Time stamp' "$work/configure.log")"
cmake --build --preset release -j "$(nproc)" --target package >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log"; fail "does not build"; }
if [ -n "${1-}" ]; then
  cp build-release/Zelmor "$1" || fail "cannot copy the program to $1"
fi

debs=(build-release/packages/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
dpkg-deb -x "${debs[0]}" "$work/tree" || fail "cannot unpack ${debs[0]}"
# Control flow integrity is not asked: Debian 12's C start-up files carry
# no mark for it, so no program of Debian 12 gets one.
hardening-check --nocfprotection "$work/tree/usr/bin/Zelmor" || fail "hardening-check"
bash "$here/lintian.sh" build-release/packages ON || fail "lintian"
echo "source archive: configured without git, dated $commit_time, package hardened"
