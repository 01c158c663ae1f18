#!/usr/bin/env bash
# placeholders.sh SOURCE_DIR: a build configured with the example contact
# lines and identity names each of them once, as a warning and in
# placeholders.txt (which scripts/package and scripts/build-windows repeat);
# one configured with the maker's own values names none.
set -uo pipefail
source_dir=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settings=(ZELMOR_CONTACT_ADDRESS ZELMOR_CONTACT_PHONE ZELMOR_CONTACT_EMAIL ZELMOR_CONTACT_HOME
          ZELMOR_CONTACT_SITE2 ZELMOR_CONTACT_SITE3 ZELMOR_CONTACT_STORE ZELMOR_MAKER
          ZELMOR_APPSTREAM_ID)

configure() { # BUILD_DIR [-D...]: the configure's messages in BUILD_DIR.log
  local build=$1
  shift
  cmake -S "$source_dir" -B "$build" -DBUILD_TESTING=OFF -DZELMOR_BUILD_BENCHMARKS=OFF "$@" \
    >"$build.log" 2>&1 || { cat "$build.log"; fail "configure $*"; }
}

configure "$work/examples"
for name in "${settings[@]}"; do
  n=$(grep -c "^  $name is still the example" "$work/examples.log")
  [ "$n" = 1 ] || fail "configure warns $n times of $name at its example"
  n=$(grep -c "^$name is still the example \".*\" (in .*): set it for a release\$" "$work/examples/placeholders.txt")
  [ "$n" = 1 ] || fail "placeholders.txt names $name $n times"
done
[ "$(wc -l <"$work/examples/placeholders.txt")" = ${#settings[@]} ] ||
  fail "placeholders.txt names other settings: $(cat "$work/examples/placeholders.txt")"

own=()
for name in "${settings[@]}"; do own+=("-D$name=own value of $name"); done
own+=(-DZELMOR_APPSTREAM_ID=hu.zelmor.reader)
configure "$work/own" "${own[@]}"
! grep "is still the example" "$work/own.log" || fail "configure warns though every setting is the maker's own"
[ -f "$work/own/placeholders.txt" ] && [ ! -s "$work/own/placeholders.txt" ] ||
  fail "placeholders.txt is not empty or missing: $(cat "$work/own/placeholders.txt" 2>&1)"
[ "$status" = 0 ] && echo "placeholders: ${#settings[@]} examples named, none when all are set"
exit $status
