#!/usr/bin/env bash
# Times zwilix.exe under Wine in a real X window, from its start with two
# file names until its lists show painted rows, and reads its memory: on the
# 100,000- and 1,000,000-line pairs of the export table against the same
# start with two 10-line files, side by side in one run.
#   bench/wine-start.sh [--runs N] [--display :NNN] [--exe PATH] [--pairs DIR]
# Starts its own Xvfb on the display (default :110) unless one runs there,
# and uses its own Wine prefix (build/bench-wine) so that stopping Wine at
# the end stops nothing of anybody else's.
#
# "Painted rows": the window's picture shows black text on white inside the
# left list, which only rows paint (the list is empty before the comparison). Resident
# memory is read from /proc while the rows are shown (VmRSS) and at the
# close (VmHWM, the peak). Closing is timed from Alt+F4 to the process's end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/common.sh"
source "$root/bench/lib/wine-bench.sh"

runs=3 display=:110 exe=$root/build/windows/app/zwilix.exe pairs=""
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--display :NNN] [--exe PATH] [--pairs DIR]" >&2; exit 2 ;;
  esac
done
[ -f "$exe" ] || { echo "no program at $exe (build the windows preset, or --exe)" >&2; exit 1; }
exe=$(realpath "$exe")

[ -n "$pairs" ] || pairs=$(zw_bench_pairs)

trap zw_bench_stop EXIT
zw_bench_start "$display" "${ZW_BENCH_WINE_PREFIX:-$root/build/bench-wine}"
work=$zw_bench_work

# Black text on the list's white inside the left list, which is empty until
# rows come. Black alone is no proof: Wine shows a new window all black
# before its first paint.
rows_painted() {
  local id=$1 colours
  /usr/bin/import -window "$id" "$work/shot.png" 2>/dev/null || return 1
  colours=$(/usr/bin/convert "$work/shot.png" -crop 400x300+20+40 -format %c histogram:info:- 2>/dev/null) || return 1
  # Lines of "count: (r,g,b) #RRGGBB ..."; a few hundred pixels of each.
  awk '/#000000/ {black += $1} /#FFFFFF/ {white += $1} END {exit !(black >= 200 && white >= 20000)}' <<<"$colours"
}

now() { date +%s.%N; }

# One start: prints "seconds rssMB hwmMB closeSeconds".
one_start() {
  local left=$1 right=$2
  local wl="Z:${left//\//\\}" wr="Z:${right//\//\\}"
  local t0 t1 id="" pid="" rss hwm c0 c1
  t0=$(now)
  # Nothing of the started program may hold this function's output open.
  ( cd "$work" && setsid "$ZW_WINE" "$exe" "$wl" "$wr" >"$work/log" 2>&1 </dev/null & ) >/dev/null 2>&1
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name '^Zwilix 1.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && rows_painted "$id" && break
    id=""
    sleep 0.05
  done
  t1=$(now)
  [ -n "$id" ] || { echo "FAILED"; cat "$work/log" >&2; return 1; }
  # Others may run the same program at the same time: ours lives in our prefix.
  for p in $(pgrep -f 'zwilix\.exe' || true); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && pid=$p
  done
  sleep 0.5
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  c0=$(now)
  xdotool key --window "$id" alt+F4 >/dev/null 2>&1 || true
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  c1=$(now)
  kill -0 "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
  echo "$(echo "$t1 - $t0" | bc) $((rss / 1024)) $((hwm / 1024)) $(echo "$c1 - $c0" | bc)"
}

declare -A secs rss hwm close
cases="10 100000 1000000"
for r in $(seq "$runs"); do
  for n in $cases; do
    out=$(one_start "$pairs/$n-1-left.txt" "$pairs/$n-1-right.txt")
    read -r s m h c <<<"$out"
    secs[$n]+="$s "; rss[$n]+="$m "; hwm[$n]+="$h "; close[$n]+="$c "
  done
done

printf '%d rounds; start to first painted rows, median; memory of the last round.\n\n' "$runs"
printf '%-10s %10s %12s %9s %9s %9s  %s\n' "lines" "start s" "over 10 s" "RSS MB" "peak MB" "close s" "targets"
printf '%s\n' "------------------------------------------------------------------------------------------"
base=$(tr ' ' '\n' <<<"${secs[10]}" | grep . | zw_median)
for n in $cases; do
  m=$(tr ' ' '\n' <<<"${secs[$n]}" | grep . | zw_median)
  cl=$(tr ' ' '\n' <<<"${close[$n]}" | grep . | zw_median)
  lastrss=$(tr ' ' '\n' <<<"${rss[$n]}" | grep . | tail -n 1)
  lasthwm=$(tr ' ' '\n' <<<"${hwm[$n]}" | grep . | tail -n 1)
  over=$(echo "$m - $base" | bc)
  verdict=""
  case $n in
    100000) verdict=$(echo "$over <= 1.0" | bc | sed 's/1/start met (<= 1.0 s more)/; s/^0$/start MISSED (<= 1.0 s more)/') ;;
    1000000) verdict=$(echo "$over <= 3.0" | bc | sed 's/1/start met (<= 3 s more)/; s/^0$/start MISSED (<= 3 s more)/')
             verdict+=$( [ "$lastrss" -le 300 ] && echo ", RSS met (<= 300 MB)" || echo ", RSS MISSED (<= 300 MB)") ;;
  esac
  printf '%-10s %10.2f %12.2f %9s %9s %9.2f  %s\n' "$n" "$m" "$over" "$lastrss" "$lasthwm" "$cl" "$verdict"
done
