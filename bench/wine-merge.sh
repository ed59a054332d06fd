#!/usr/bin/env bash
# Times the merge window under Wine in a real X window on three versions of
# 1,000,000 source-like lines (1% edits on each side, some overlapping: the
# files of zwbench --merge-table): from asking for the merge until the
# window has painted it, and each take of a side until it has painted again.
#   bench/wine-merge.sh [--runs N] [--display :NNN] [--exe DIR]
# DIR is a windows-preset build holding bench/zwmergebench.exe (default
# build/windows). Starts its own Xvfb on the display (default :112) unless
# one runs there, and uses its own Wine prefix (build/bench-wine-merge).
# Each run is a fresh process; the table gives the median over the runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/common.sh"
source "$root/bench/lib/wine-bench.sh"

zw_bench_options :112 zwmergebench "$@"

# The three versions, made once by the native benchmark (which times the
# headless merge on them as it goes).
build=${ZW_BENCH_BUILD:-$root/build/bench-release}
files=$build/merge-files
if [ ! -f "$files/merge-remote.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target zwbench zwilix -j2 >/dev/null
  "$build/bench/zwbench" --merge-table --runs 1 --keep "$files" --zwilix "$build/export/zwilix" >/dev/null
fi
win() { echo "Z:${1//\//\\}"; }

trap zw_bench_stop EXIT
zw_bench_start "$display" "${ZW_BENCH_WINE_PREFIX:-$root/build/bench-wine-merge}"
work=$zw_bench_work

for r in $(seq "$runs"); do
  if ! ( cd "$work" && "$ZW_WINE" "$exe" "$(win "$files/merge-local.txt")" "$(win "$files/merge-base.txt")" \
           "$(win "$files/merge-remote.txt")" </dev/null 2>"$work/err" ) | tr -d '\r' >"$work/run-$r"; then
    echo "run $r failed:" >&2; cat "$work/run-$r" "$work/err" >&2; exit 1
  fi
done

head -n 1 "$work/run-1"
printf '%d runs: medians of the runs.\n\n' "$runs"
printf '%-28s %10s %10s %10s  %s\n' step "median ms" "p95 ms" "max ms" verdict
printf '%s\n' "------------------------------------------------------------------------------"
open=$(cat "$work"/run-* | awk '$1 == "open:" {print $5}' | zw_median)
printf '%-28s %10.0f %10s %10s  %s\n' "open: merged and painted" "$open" "" "" \
  "$(awk -v v="$open" 'BEGIN {print (v <= 3000 ? "met" : "MISSED") " (at most 3000)"}')"
take() { cat "$work"/run-* | awk -v c="$1" '$1 == "take" {print $c}' | zw_median; }
med=$(take 5) p95=$(take 6) max=$(take 7)
printf '%-28s %10.1f %10.1f %10.1f  %s\n' "take a side, painted" "$med" "$p95" "$max" \
  "$(awk -v v="$med" 'BEGIN {print (v <= 50 ? "met" : "MISSED") " (at most 50)"}')"
