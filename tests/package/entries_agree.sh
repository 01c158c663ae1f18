#!/usr/bin/env bash
# entries_agree.sh DESKTOP METAINFO SCREENSHOTS_URL: the menu and a software
# centre call the program the same: the desktop entry's Name and Comment are
# the AppStream entry's name and summary, in English and in Hungarian; the
# desktop entry has a GenericName in both. Screenshots are named only from
# the screenshots setting, and none when it is empty.
set -uo pipefail
desktop=$1 metainfo=$2 screenshots=$3
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

key() { sed -n "s/^$1=//p" "$desktop"; }
# One-line elements only, as the entry writes them.
element() { sed -n "s|^ *<$1>\\(.*\\)</${1%% *}> *\$|\\1|p" "$metainfo"; }

same() {
  local what=$1 mine=$2 theirs=$3
  [ -n "$mine" ] || fail "the desktop entry has no $what"
  [ "$mine" = "$theirs" ] || fail "$what: the desktop entry says \"$mine\", the AppStream entry \"$theirs\""
}
same "English name" "$(key Name)" "$(element name)"
same "Hungarian name" "$(key 'Name\[hu\]')" "$(element 'name xml:lang="hu"')"
same "English comment" "$(key Comment)" "$(element summary)"
same "Hungarian comment" "$(key 'Comment\[hu\]')" "$(element 'summary xml:lang="hu"')"
[ -n "$(key GenericName)" ] || fail "the desktop entry has no GenericName"
[ -n "$(key 'GenericName\[hu\]')" ] || fail "the desktop entry has no Hungarian GenericName"

images=$(element image)
if [ -z "$screenshots" ]; then
  [ -z "$images" ] || fail "screenshots without an address to publish them: $images"
else
  while read -r image; do
    case $image in "$screenshots"/*) ;; *) fail "screenshot $image lies outside $screenshots" ;; esac
  done <<<"$images"
  [ -n "$images" ] || fail "no screenshots though $screenshots is set"
fi
[ "$status" = 0 ] && echo "entries agree"
exit $status
