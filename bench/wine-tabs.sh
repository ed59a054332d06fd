#!/usr/bin/env bash
# Tabs in the real main window under Wine in a real X window: switching
# between two comparisons of 1,000,000 lines (the command Ctrl+Tab runs,
# timed until the window has painted) beside opening the second pair anew,
# which a switch spares; and the resident memory of ten tabs of 100,000
# lines against ten times one tab's.
#   bench/wine-tabs.sh [--runs N] [--display :NNN] [--exe DIR]
# DIR is a windows-preset build holding bench/zwtabsbench.exe (default
# build/windows). Starts its own Xvfb on the display (default :112) unless one
# runs there, and uses its own Wine prefix (build/bench-wine-tabs). Each run
# is a fresh process; the table gives the medians over the runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/common.sh"
source "$root/bench/lib/wine-bench.sh"

zw_bench_options :112 zwtabsbench "$@"

trap zw_bench_stop EXIT
zw_bench_start "$display" "${ZW_BENCH_WINE_PREFIX:-$root/build/bench-wine-tabs}"
work=$zw_bench_work

# Two pairs of a million lines (every 1000th line changed, others moved
# apart by an added line every 5000) and one of 100,000.
gen() {  # gen LINES WORD FILE-LEFT FILE-RIGHT
  awk -v n="$1" -v w="$2" 'BEGIN { for (i = 1; i <= n; i++) printf "%s %d of the text\n", w, i }' >"$3"
  awk -v n="$1" -v w="$2" 'BEGIN { for (i = 1; i <= n; i++) { printf (i % 1000 == 500 ? "%s %d OF THE TEXT\n" : "%s %d of the text\n"), w, i; if (i % 5000 == 0) print "added" } }' >"$4"
}
gen 1000000 line "$work/a1.txt" "$work/a2.txt"
gen 1000000 row "$work/b1.txt" "$work/b2.txt"
gen 100000 line "$work/c1.txt" "$work/c2.txt"
z() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

for r in $(seq "$runs"); do
  for mode in switch memory; do
    if [ $mode = switch ]; then args=(switch "$(z "$work/a1.txt")" "$(z "$work/a2.txt")" "$(z "$work/b1.txt")" "$(z "$work/b2.txt")")
    else args=(memory "$(z "$work/c1.txt")" "$(z "$work/c2.txt")" 10); fi
    if ! ( cd "$work" && "$ZW_WINE" "$exe" "${args[@]}" </dev/null 2>"$work/err" ) | tr -d '\r' >>"$work/run-$r"; then
      echo "run $r ($mode) failed:" >&2; cat "$work/run-$r" "$work/err" >&2; exit 1
    fi
  done
done

sed -n '1p' "$work/run-1"
printf '%d runs, medians of the runs.\n\n' "$runs"
col() { cat "$work"/run-* | awk -v k="$1" -v c="$2" '$1 == k {print $c}' | zw_median; }
sw=$(col switch 3) sw95=$(col switch 4) open=$(col open 3) rows=$(col switch 6)
printf '%-34s %10s %10s %8s  %s\n' "" "median ms" "p95 ms" "rows" "verdict"
printf '%-34s %10.2f %10.2f %8s  %s\n' "switch between two 1M-row tabs" "$sw" "$sw95" "$rows" \
  "$(awk -v m="$sw" -v r="$rows" 'BEGIN {print (m <= 50 && r > 0 ? "met (<= 50 ms, rows painted)" : "MISSED")}')"
printf '%-34s %10.2f %10s %8s  %s\n' "open the 1M-row pair anew (peer)" "$open" "" "" \
  "$(awk -v s="$sw" -v o="$open" 'BEGIN {printf "switch %.0fx faster", o / s}')"
none=$(col memory 2) one=$(col memory 3) ten=$(col memory 4)
printf '\n%-34s %10s\n' "resident memory" "MB"
printf '%-34s %10.1f\n' "window, no comparison" "$none" "one 100k-row tab" "$one" "ten 100k-row tabs" "$ten"
awk -v n="$none" -v o="$one" -v t="$ten" 'BEGIN {
  each = o - n; all = t - n; limit = 10 * each + 10
  printf "%-34s %10.1f\n%-34s %10.1f  %s\n", "one tab'\''s own", each, "ten tabs'\'' own", all,
    (all <= limit ? "met (<= 10 x one + 10 MB = " sprintf("%.1f", limit) ")" : "MISSED (limit " sprintf("%.1f", limit) ")") }'
