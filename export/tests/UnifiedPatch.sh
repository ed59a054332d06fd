#!/usr/bin/env bash
# zwilix -u against GNU diff and GNU patch, on consecutive versions of this
# repository's own files (tests/fixtures/history, NAME-1.txt and NAME-2.txt):
#  - patch turns a copy of LEFT into RIGHT byte for byte, also after RIGHT's
#    line ends became CR LF or lone CRs, its last line feed went, or it got a
#    UTF-8 byte-order mark, and with 0 and 8 lines of context;
#  - as many lines are removed and added as diff --minimal -u removes and
#    adds, without switches and with -w, -b, -Z, -i and -B (-u places blocks
#    readably: a longest common subsequence; the documented placement is
#    patched too);
#  - the exit code is diff's: 1 for a difference, 0 for none.
#   UnifiedPatch.sh ZWILIX FIXTURES
set -uo pipefail
zwilix=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d)
trap '[ -n "${ZW_KEEP:-}" ] || rm -rf "$work"' EXIT

fail=0
bad() { echo "FAIL: $*"; fail=1; }

# Removed and added lines of a unified diff on standard input.
counts() { tail -n +3 | awk '/^-/ { r++ } /^\+/ { a++ } END { printf "-%d +%d", r, a }'; }

# apply NAME LEFT RIGHT [SWITCHES...]: the diff patches LEFT into RIGHT.
apply() {
  local name=$1 left=$2 right=$3
  shift 3
  "$zwilix" -u "$@" "$left" "$right" > "$work/p"
  local code=$?
  local want=1
  cmp -s "$left" "$right" && want=0
  [ $code -eq $want ] || bad "$name $*: exit code $code, not $want"
  cp "$left" "$work/patched"
  if ! patch -s "$work/patched" < "$work/p" > "$work/patch.log" 2>&1; then
    bad "$name $*: patch refused the diff: $(head -3 "$work/patch.log")"
  elif ! cmp -s "$work/patched" "$right"; then
    bad "$name $*: the patched LEFT is not RIGHT"
  fi
}

# same_counts NAME LEFT RIGHT SWITCHES...: as many lines as diff --minimal.
same_counts() {
  local name=$1 left=$2 right=$3
  shift 3
  local ours theirs
  ours=$("$zwilix" -u "$@" "$left" "$right" | counts)
  theirs=$(diff --minimal -u "$@" "$left" "$right" | counts)
  [ "$ours" = "$theirs" ] || bad "$name $*: zwilix $ours, diff $theirs"
}

pairs=0
for left in "$fixtures"/*-1.txt; do
  right=${left%-1.txt}-2.txt
  name=$(basename "${left%-1.txt}")
  [ -f "$right" ] || continue
  pairs=$((pairs + 1))
  apply "$name" "$left" "$right"
  same_counts "$name" "$left" "$right"
  # Every few pairs: other line ends, no last line feed, a mark, other
  # amounts of context, and the match switches.
  if [ $((pairs % 5)) -eq 1 ]; then
    sed 's/$/\r/' "$right" > "$work/crlf"
    tr '\n' '\r' < "$right" > "$work/cr"
    head -c -1 "$right" > "$work/nofinal"
    { printf '\357\273\277'; cat "$right"; } > "$work/bom"
    for variant in crlf cr nofinal bom; do
      apply "$name ($variant)" "$left" "$work/$variant"
      apply "$name (back from $variant)" "$work/$variant" "$left"
    done
    apply "$name" "$left" "$right" -U 0
    apply "$name (documented placement)" "$left" "$right" --no-indent-heuristic
    apply "$name" "$left" "$right" --unified=8
    for switch in -w -b -Z -i -B; do
      same_counts "$name" "$left" "$right" $switch
    done
  fi
done
[ $pairs -ge 30 ] || bad "only $pairs pairs in $fixtures"

# Files at the edges of what a mark and a blank line are, each pair both
# ways: patch rebuilds the bytes, and with and without -B the exit code and
# the counts are diff's (a file holding only a mark is one line to diff).
bom=$'\357\273\277'
edges=("" "$bom" "$bom"$'\n' $'\n' $'\n\n' "$bom"$'\n\n' "$bom"$'\nx\n' $'\nx\n' $'x\n' "$bom"'x' $'\r\n')
for i in "${!edges[@]}"; do
  for j in "${!edges[@]}"; do
    printf '%s' "${edges[$i]}" > "$work/edge-l"
    printf '%s' "${edges[$j]}" > "$work/edge-r"
    apply "edge pair $i-$j" "$work/edge-l" "$work/edge-r"
    for switch in "" -B; do
      "$zwilix" -u $switch "$work/edge-l" "$work/edge-r" > /dev/null; ours=$?
      diff -u $switch "$work/edge-l" "$work/edge-r" > /dev/null; theirs=$?
      [ $ours -eq $theirs ] || bad "edge pair $i-$j $switch: exit code $ours, diff's $theirs"
      same_counts "edge pair $i-$j" "$work/edge-l" "$work/edge-r" $switch
    done
  done
done

# Identical files: no output, exit code 0.
out=$("$zwilix" -u "$left" "$left"); code=$?
[ $code -eq 0 ] && [ -z "$out" ] || bad "identical files: exit code $code, output '${out:0:40}'"

# --output: the same bytes in a file, and never onto a compared file,
# whatever its name; a file that cannot be read is an error.
"$zwilix" -u --output "$work/out.diff" "$left" "$right"; code=$?
[ $code -eq 1 ] && cmp -s "$work/out.diff" <("$zwilix" -u "$left" "$right") ||
  bad "--output: exit code $code or other bytes than on standard output"
cp "$left" "$work/input"
ln -s "$work/input" "$work/link"
err=$("$zwilix" -u --output="$work/link" "$work/input" "$right" 2>&1); code=$?
[ $code -eq 2 ] && [ -n "$err" ] && cmp -s "$work/input" "$left" ||
  bad "--output onto a compared file: exit code $code, '$err'"
err=$("$zwilix" -u "$work/missing" "$right" 2>&1); code=$?
[ $code -eq 2 ] && [[ $err == *missing* ]] || bad "a missing file: exit code $code, '$err'"

[ $fail -eq 0 ] && echo "zwilix -u: $pairs pairs patched byte for byte and counted as diff counts"
exit $fail
