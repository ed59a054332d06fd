#!/usr/bin/env bash
# The folder window under Wine in a real X window on the trees bench/folders.sh
# makes: two trees of 100,000 files (the first rows painted, every pair
# classified against the headless walk of the same trees in the same
# process, a page of scrolling and a fold with every folder unfolded), and a
# tree of 1,000,000 files against itself (the longest the window took to
# answer a message during the walk, and the peak memory). Medians of RUNS
# runs (BIG runs of the large tree, which takes minutes under Wine), each a
# fresh process.
#   bench/wine-folders.sh [--runs N] [--big N] [--display :NNN] [--exe DIR]
# DIR is a windows-preset build holding bench/zwfolderbench.exe (default
# build/windows). Starts its own Xvfb on the display (default :112) unless one
# runs there, and uses its own Wine prefix (build/bench-wine-folders).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/common.sh"
source "$root/bench/lib/wine-bench.sh"

runs=3 big_runs=1 display=:112 dir=$root/build/windows
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --big) big_runs=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --exe) dir=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--big N] [--display :NNN] [--exe DIR]" >&2; exit 2 ;;
  esac
done
exe=$dir/bench/zwfolderbench.exe
[ -f "$exe" ] || { echo "no $exe (cmake --build $dir --target zwfolderbench, or --exe DIR)" >&2; exit 1; }
exe=$(realpath "$exe")
build=${ZW_BENCH_BUILD:-$root/build/bench-release}
trees=$build/folders-100k big=$build/folders-flat-1000000
if [ ! -f "$trees/done" ] || [ ! -f "$big/done" ]; then
  echo "no trees under $build: run bench/folders.sh once first" >&2; exit 1
fi

trap zw_bench_stop EXIT
zw_bench_start "$display" "${ZW_BENCH_WINE_PREFIX:-$root/build/bench-wine-folders}"
work=$zw_bench_work
win() { echo "Z:${1//\//\\}"; }

# value NAME FILE...: the medians of one figure over the runs' lines.
value() {
  local name=$1; shift
  cat "$@" | awk -v n="$name" '{ for (i = 1; i < NF; i += 2) if ($i == n) print $(i + 1) }' | zw_median
}
for r in $(seq "$runs"); do
  ( cd "$work" && "$ZW_WINE" "$exe" "$(win "$trees/a")" "$(win "$trees/b")" </dev/null 2>/dev/null ) |
    tr -d '\r' >"$work/tree-$r"
done
for r in $(seq "$big_runs"); do
  ( cd "$work" && "$ZW_WINE" "$exe" --watch "$(win "$big/a")" "$(win "$big/a")" </dev/null 2>/dev/null ) |
    tr -d '\r' >"$work/big-$r"
done
# Each run's ratio, then their median.
ratios=$(awk '{ for (i = 1; i < NF; i += 2) v[$i] = $(i + 1); printf "%.2f\n", v["all_ms"] / v["headless_ms"] }' \
  "$work"/tree-*)
ratio=$(zw_median <<<"$ratios")

printf '%-44s %12s %10s\n' "folder window, $(value pairs "$work"/tree-*) pairs" "median" "target"
printf '%s\n' "--------------------------------------------------------------------"
printf '%-44s %10s ms %10s\n' "first rows painted" "$(value first_ms "$work"/tree-*)" "<= 500"
printf '%-44s %10s ms\n' "every pair classified (window)" "$(value all_ms "$work"/tree-*)"
printf '%-44s %10s ms\n' "the headless walk, same process" "$(value headless_ms "$work"/tree-*)"
printf '%-44s %13s %10s\n' "window / headless (median of the runs')" "$ratio" "<= 2"
printf '%-44s %10s ms %10s\n' "a page down, every folder unfolded" "$(value scroll_ms "$work"/tree-*)" "<= 16"
printf '%-44s %10s ms %10s\n' "a folder of 1,010 rows folded or unfolded" "$(value fold_ms "$work"/tree-*)" "<= 16"
printf '%-44s %10s MB\n' "peak memory" "$(value peak_mb "$work"/tree-*)"
printf '\n%-44s %12s %10s\n' "a tree of $(value pairs "$work"/big-*) pairs against itself" "median" "target"
printf '%s\n' "--------------------------------------------------------------------"
printf '%-44s %10s ms\n' "the view made (its controls, the walk started)" "$(value open_ms "$work"/big-*)"
printf '%-44s %10s ms\n' "every pair classified" "$(value all_ms "$work"/big-*)"
printf '%-44s %10s ms %10s\n' "longest answer to a message during the walk" "$(value worst_answer_ms "$work"/big-*)" "<= 100"
printf '%-44s %10s MB\n' "peak memory" "$(value peak_mb "$work"/big-*)"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
