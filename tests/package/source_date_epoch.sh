#!/usr/bin/env bash
# source_date_epoch.sh: the time stamp a build takes from each kind of source
# tree it may start from: a clone, the same clone where git is missing, a
# `git archive` of it (with git or without), each with and without
# SOURCE_DATE_EPOCH in the environment. A tree that cannot give one must
# stop the build, not date it wrongly.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

release=2026-12-14
release_noon=$(date -u -d "$release 12:00:00 UTC" +%s)
commit_time=1797314352
# A clone of a history of one commit, with the repository's own
# .source-date-epoch and the rule that fills it in.
git init -q "$work/clone"
cp "$top/.gitattributes" "$top/.source-date-epoch" "$work/clone/"
(cd "$work/clone" && git add -A && GIT_AUTHOR_DATE=@$commit_time GIT_COMMITTER_DATE=@$commit_time \
  git -c user.name=t -c user.email=t@t commit -qm one) || { echo "FAIL: no clone" >&2; exit 1; }
mkdir "$work/archive"
(cd "$work/clone" && git archive HEAD) | tar -x -C "$work/archive"
[ "$(cat "$work/archive/.source-date-epoch")" = "$commit_time" ] ||
  fail "git archive wrote no commit time into .source-date-epoch: $(cat "$work/archive/.source-date-epoch")"
# A checkout copied without its history: the placeholder and no .git.
mkdir "$work/copy"
cp "$top/.source-date-epoch" "$work/copy/"
# A damaged .source-date-epoch.
mkdir "$work/damaged"
echo 'soon' >"$work/damaged/.source-date-epoch"

# epoch_of TREE GIT ENV: "SECONDS FROM" or FAILED; GIT is yes or hidden (as
# where git is not installed), ENV unset, empty or the value to set.
epoch_of() {
  local tree=$1 git=$2 env=$3
  local args=(-DTREE="$tree" -DRELEASE_DATE=$release) run=(env SOURCE_DATE_EPOCH="$env")
  [ "$git" = hidden ] && args+=(-DCMAKE_DISABLE_FIND_PACKAGE_Git=ON)
  [ "$env" = unset ] && run=(env -u SOURCE_DATE_EPOCH)
  [ "$env" = empty ] && run=(env SOURCE_DATE_EPOCH=)
  "${run[@]}" cmake "${args[@]}" -P "$here/epoch-of.cmake" 2>&1 || echo FAILED
}

while read -r tree git env expected; do
  found=$(epoch_of "$work/$tree" "$git" "$env" | tail -n 1)
  case $expected in
    FAILED) [ "$found" = FAILED ] || fail "$tree, git $git, SOURCE_DATE_EPOCH $env: took \"$found\" instead of stopping" ;;
    *) [ "$found" = "${expected//_/ }" ] || fail "$tree, git $git, SOURCE_DATE_EPOCH $env: \"$found\", not \"${expected//_/ }\"" ;;
  esac
done <<ROWS
clone yes unset $commit_time the_last_commit
clone hidden unset $release_noon the_release_day
clone yes 1700000000 1700000000 the_environment
clone hidden 1700000000 1700000000 the_environment
clone yes empty $commit_time the_last_commit
archive yes unset $commit_time .source-date-epoch
archive hidden unset $commit_time .source-date-epoch
archive hidden 1700000000 1700000000 the_environment
copy yes unset $release_noon the_release_day
copy hidden unset $release_noon the_release_day
clone yes yesterday FAILED
archive hidden -5 FAILED
damaged hidden unset FAILED
ROWS
[ "$status" = 0 ] && echo "time stamps: every tree gives its own"
exit $status
