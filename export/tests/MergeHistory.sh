#!/usr/bin/env bash
# Replays a repository's merges with zwilix --merge: for every merge commit
# (git log --merges) and every file both parents changed since their base,
# merges the parents' versions over the base's and compares
#  - with git merge-file -p on the same three versions: the same exit code
#    and, where both are clean, the same bytes;
#  - with the merge commit's own version, where ours is clean: how many agree
#    (a merge commit may hold a hand-made resolution, so this is reported).
# Then merges three versions of each of the first files with a long history
# (a later two over an earlier one, so they overlap and conflict) in all
# three styles: byte for byte git merge-file's, wherever our diff of each
# side against BASE is git diff's (where a change could stand elsewhere
# git's diff and ours may differ, and the merges then differ with them).
#   MergeHistory.sh ZWILIX [REPOSITORY]
# Without merges to replay (a shallow clone) it says so and passes.
set -uo pipefail
zwilix=$(realpath "$1")
repo=${2:-$(cd "$(dirname "$0")" && git rev-parse --show-toplevel 2> /dev/null)}
work=$(mktemp -d)
trap '[ -n "${ZW_KEEP:-}" ] || rm -rf "$work"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
if [ -z "$repo" ] || ! git -C "$repo" rev-parse --git-dir > /dev/null 2>&1; then
  echo "merge history: no repository to replay"
  exit 0
fi
g() { git -C "$repo" "$@"; }

files=0 sameExit=0 clean=0 sameBytes=0 asCommitted=0 gitAsCommitted=0
while read -r merge one two; do
  [ -n "$two" ] || continue
  base=$(g merge-base "$one" "$two") || continue
  while IFS= read -r path; do
    g cat-file -e "$one:$path" 2> /dev/null && g cat-file -e "$two:$path" 2> /dev/null || continue
    g show "$one:$path" > "$work/l"
    g show "$two:$path" > "$work/r"
    g show "$base:$path" > "$work/b" 2> /dev/null || : > "$work/b"
    g show "$merge:$path" > "$work/m" 2> /dev/null || continue
    files=$((files + 1))
    (cd "$work" && "$zwilix" --merge l b r > ours 2> /dev/null)
    ourCode=$?
    (cd "$work" && git merge-file -p l b r > theirs 2> /dev/null)
    gitCode=$?
    [ $gitCode -gt 1 ] && gitCode=1
    [ $ourCode -le 1 ] || bad "$merge $path: exit code $ourCode"
    [ $ourCode -eq $gitCode ] && sameExit=$((sameExit + 1))
    if [ $ourCode -eq 0 ]; then
      clean=$((clean + 1))
      cmp -s "$work/ours" "$work/m" && asCommitted=$((asCommitted + 1))
      if [ $gitCode -eq 0 ]; then
        cmp -s "$work/ours" "$work/theirs" && sameBytes=$((sameBytes + 1)) || bad "$merge $path: clean, unlike git's clean merge"
      fi
    fi
    [ $gitCode -eq 0 ] && cmp -s "$work/theirs" "$work/m" && gitAsCommitted=$((gitAsCommitted + 1))
  done < <(comm -12 <(g diff --name-only "$base" "$one" | sort) <(g diff --name-only "$base" "$two" | sort))
done < <(g log --merges --format='%H %P')

# hunks OLD NEW: where git diff and zwilix -u change OLD into NEW.
hunks() { "$zwilix" -u -U0 "$work/$1" "$work/$2" | grep '^@@' | sed 's/ @@.*//'; }
githunks() { git diff --no-index -U0 "$work/$1" "$work/$2" | grep '^@@' | sed 's/ @@.*//'; }
triples=0 alike=0
while IFS= read -r path; do
  mapfile -t revs < <(g log --format=%h -- "$path" | head -9)
  [ ${#revs[@]} -ge 6 ] || continue
  for combo in "5 0 2" "4 0 3" "8 3 1"; do
    set -- $combo
    [ ${#revs[@]} -gt "$1" ] || continue
    g show "${revs[$1]}:$path" > "$work/b" 2> /dev/null &&
      g show "${revs[$2]}:$path" > "$work/l" 2> /dev/null &&
      g show "${revs[$3]}:$path" > "$work/r" 2> /dev/null || continue
    [ "$(hunks b l; hunks b r)" = "$(githunks b l; githunks b r)" ] || continue
    triples=$((triples + 1))
    for style in '' --diff3 --zdiff3; do
      (cd "$work" && "$zwilix" --merge $style l b r > ours 2> /dev/null)
      (cd "$work" && git merge-file -p $style l b r > theirs 2> /dev/null)
      cmp -s "$work/ours" "$work/theirs" && alike=$((alike + 1)) || bad "$path ${combo// /,} $style: not git merge-file's merge"
    done
  done
done < <(g ls-files '*.cpp' '*.h' | head -120)

echo "merge history: $files files changed on both sides of a merge; the same exit code as git merge-file for $sameExit;" \
  "$clean clean, $sameBytes of them byte for byte git's; $asCommitted clean results as committed (git merge-file: $gitAsCommitted);" \
  "$alike of $((triples * 3)) merges of three versions git merge-file's byte for byte"
exit $fail
