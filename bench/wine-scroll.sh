#!/usr/bin/env bash
# Times scrolling a comparison of 1,000,000 lines in the real main window
# under Wine in a real X window: the wheel on a list, the scroll bar's thumb
# dragged over the whole range, a drag over the overview bar, Page Down and
# F7; a match switch toggled and F5; then copying a difference across, undo
# and redo. Each step is timed
# from the message the user's action causes (or the step itself) until
# the window has painted, and counts the rows the lists made for it.
#   bench/wine-scroll.sh [--runs N] [--display :NNN] [--exe DIR]
# DIR is a windows-preset build holding bench/zwscrollbench.exe (default
# build/windows). Starts its own Xvfb on the display (default :111) unless one
# runs there, and uses its own Wine prefix (build/bench-wine-scroll).
#
# Each run is a fresh process; the table gives, per kind of step, the median
# over the runs of each run's median and p95, and the largest of the runs'
# largest times and rows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/common.sh"
source "$root/bench/lib/wine-bench.sh"

zw_bench_options :111 zwscrollbench "$@"

pairs=$(zw_bench_pairs)
left=$pairs/1000000-1-left.txt right=$pairs/1000000-1-right.txt

trap zw_bench_stop EXIT
zw_bench_start "$display" "${ZW_BENCH_WINE_PREFIX:-$root/build/bench-wine-scroll}"
work=$zw_bench_work

for r in $(seq "$runs"); do
  # Wine ends lines with CR LF.
  if ! ( cd "$work" && "$ZW_WINE" "$exe" "Z:${left//\//\\}" "Z:${right//\//\\}" </dev/null 2>"$work/err" ) |
       tr -d '\r' >"$work/run-$r"; then
    echo "run $r failed:" >&2; cat "$work/run-$r" "$work/err" >&2; exit 1
  fi
done

# The program's own lines, from the first run: rows, the start, the budgets.
sed -n '1p; /^A step/p' "$work/run-1"
printf '%d runs: medians of the runs'"'"' medians and p95s, largest of their largest.\n\n' "$runs"
printf '%-10s %6s %10s %8s %8s %9s %9s %6s  %s\n' step steps "median ms" "p95 ms" "max ms" "rows med" "rows max" shown verdict
printf '%s\n' "-----------------------------------------------------------------------------------------------"
budget=$(sed -n 's/.*(at most \([0-9]*\))\.$/\1/p' "$work/run-1")
for kind in wheel thumb overview page-down next-diff; do
  rows=$(cat "$work"/run-* | awk -v k="$kind" '$1 == k')
  [ -n "$rows" ] || { echo "no $kind steps in the runs" >&2; exit 1; }
  col() { awk -v c="$1" '{print $c}' <<<"$rows"; }
  steps=$(col 2 | head -n 1)
  med=$(col 3 | zw_median) p95=$(col 4 | zw_median) max=$(col 5 | sort -g | tail -n 1)
  rmed=$(col 6 | zw_median) rmax=$(col 7 | sort -g | tail -n 1) shown=$(col 8 | head -n 1)
  time=$(awk -v p="$p95" 'BEGIN {print (p <= 16 ? "met" : "MISSED")}')
  made=$([ "$rmax" -le "$budget" ] && echo "visible rows only" || echo "MORE ROWS")
  printf '%-10s %6s %10.2f %8.2f %8.2f %9s %9s %6s  %s, %s\n' "$kind" "$steps" "$med" "$p95" "$max" "$rmed" "$rmax" "$shown" "$time" "$made"
done

# Steps with a budget on their median and on their p95 (none: 0): matching
# again (a switch toggled on, back off, F5 on unchanged files; 350 ms) and
# changing the files (copy a difference across, undo, redo; 50 ms, p95 80 ms).
budgeted() {  # title budget p95-budget kinds...
  local title=$1 budget=$2 tail=$3; shift 3
  printf '\n%-10s %6s %10s %8s %8s  %s\n' "$title" steps "median ms" "p95 ms" "max ms" verdict
  for kind in "$@"; do
    rows=$(cat "$work"/run-* | awk -v k="$kind" '$1 == k')
    [ -n "$rows" ] || { echo "no $kind steps in the runs" >&2; exit 1; }
    col() { awk -v c="$1" '{print $c}' <<<"$rows"; }
    med=$(col 3 | zw_median) p95=$(col 4 | zw_median) max=$(col 5 | sort -g | tail -n 1)
    verdict=$(awk -v m="$med" -v b="$budget" -v p="$p95" -v t="$tail" \
      'BEGIN {print (m <= b && (t == 0 || p <= t) ? "met" : "MISSED")}')
    printf '%-10s %6s %10.2f %8.2f %8.2f  %s\n' "$kind" "$(col 2 | head -n 1)" "$med" "$p95" "$max" "$verdict"
  done
}
budgeted match 350 0 switch back F5
budgeted "edit step" 50 80 copy undo redo
