#!/usr/bin/env bash
# How often zwilix -u places changes as git diff does (git's indent
# heuristic, --minimal so that both keep as many equal lines), on the
# history pairs: the pairs whose -U0 hunks are the same, and the hunks of
# git's that zwilix has too (same lines, same place). Prints one table.
#   placement-agreement.sh ZWILIX FIXTURES
set -euo pipefail
zwilix=$(realpath "$1")
fixtures=$(realpath "$2")
command -v git > /dev/null || { echo "git is needed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The hunks of a -U0 diff on standard input, one a line: header and body.
hunks() { sed -n '/^@@/,$p' | sed 's/^\(@@ [^@]*@@\).*/\1/' |
  awk '/^@@/ { if (h != "") print h; h = $0; next } { h = h "\x1f" $0 } END { if (h != "") print h }'; }

for mode in --indent-heuristic --no-indent-heuristic; do
  pairs=0 same=0 total=0 shared=0
  for left in "$fixtures"/*-1.txt; do
    right=${left%-1.txt}-2.txt
    [ -f "$right" ] || continue
    pairs=$((pairs + 1))
    "$zwilix" -u -U0 $mode "$left" "$right" | hunks | sort > "$work/ours" || true
    git diff --no-index --no-color --minimal --indent-heuristic -U0 "$left" "$right" | hunks | sort > "$work/git" || true
    cmp -s "$work/ours" "$work/git" && same=$((same + 1))
    total=$((total + $(wc -l < "$work/git")))
    shared=$((shared + $(comm -12 "$work/ours" "$work/git" | wc -l)))
  done
  [ "$pairs" -gt 0 ] || { echo "no pairs in $fixtures" >&2; exit 2; }
  printf '%-24s pairs as git: %d of %d   hunks as git: %d of %d (%.1f%%)\n' \
    "$mode" "$same" "$pairs" "$shared" "$total" "$(echo "100 * $shared / $total" | bc -l)"
done
