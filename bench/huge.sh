#!/usr/bin/env bash
# The headless export of huge inputs: its peak resident memory against the
# size of what it read, plain `diff` on the same files beside it, and its
# clean end when memory runs short.
#   bench/huge.sh [MEGABYTES]     (default 1024: files of about 1 GB)
# Builds zwbench and the headless program in Release (ZW_BENCH_BUILD, default
# build/bench-release), writes the pair once under it (huge-MB/), then:
#   - one huge file against a 10-line file, and the huge file against its
#     edited copy (1% of lines), each with its peak against the input;
#   - the huge file's lines joined into one line, against the 10-line file;
#   - the pair again under an address-space limit of half that peak, which
#     must end with exit 2 and "Zu wenig Arbeitsspeicher", OUT untouched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mb=${1:-1024}
case $mb in ''|*[!0-9]*) echo "usage: $0 [MEGABYTES]" >&2; exit 2 ;; esac
build=${ZW_BENCH_BUILD:-$root/build/bench-release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target zwbench zwilix_cli -j2 >/dev/null
zwilix=$build/export/zwilix

pairs=$build/huge-$mb
if [ ! -f "$pairs/huge-right.txt" ]; then
  mkdir -p "$pairs"
  "$build/bench/zwbench" --huge-pair "$pairs" "$mb"
  head -n 10 "$pairs/huge-left.txt" >"$pairs/ten.txt"
fi
left=$pairs/huge-left.txt right=$pairs/huge-right.txt ten=$pairs/ten.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

size_mb() { echo "scale=1; $(stat -c %s "$@" | paste -sd+ | bc) / 1048576" | bc; }
# Prints "seconds peakMB exitCode" of a command.
measure() {
  local rc=0
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || rc=$?
  read -r secs kb < <(tail -n 1 "$work/time") || true
  echo "$secs $((kb / 1024)) $rc"
}

printf '%-26s %10s %9s %9s %9s %12s\n' "run" "input MB" "seconds" "peak MB" "peak/in" "target"
printf '%s\n' "--------------------------------------------------------------------------------"
row() {  # name, inputs..., then -- and the command
  local name=$1; shift
  local inputs=()
  while [ "$1" != "--" ]; do inputs+=("$1"); shift; done
  shift
  local in; in=$(size_mb "${inputs[@]}")
  read -r secs peak rc <<<"$(measure "$@")"
  local ratio; ratio=$(echo "scale=2; $peak / $in" | bc)
  local verdict=""
  case $name in
    zwilix*) verdict=$(echo "$ratio <= 2.5" | bc | sed 's/^1$/met (<= 2.5x)/; s/^0$/MISSED (<= 2.5x)/') ;;
  esac
  [ "$rc" -eq 0 ] || [ "$rc" -eq 1 ] || verdict="FAILED (exit $rc: $(head -c 200 "$work/err"))"
  printf '%-26s %10s %9s %9s %9s %12s\n' "$name" "$in" "$secs" "$peak" "$ratio" "$verdict"
  echo "$peak" >"$work/last-peak"
}
row "zwilix, huge vs 10 lines" "$left" "$ten" -- "$zwilix" --export "$work/out1" "$left" "$ten"
row "zwilix, huge vs edited" "$left" "$right" -- "$zwilix" --export "$work/out2" "$left" "$right"
pair_peak=$(cat "$work/last-peak")
row "diff, huge vs edited" "$left" "$right" -- diff "$left" "$right"

# One line of the whole size (its lines joined) against a 10-line file: a
# line is held once, in its narrowest form, and written out in pieces.
line=$pairs/one-line.txt
[ -f "$line" ] || tr -d '\n' <"$left" >"$line"
row "zwilix, one line vs 10" "$line" "$ten" -- "$zwilix" --export "$work/out4" "$line" "$ten"
row "diff, one line vs 10" "$line" "$ten" -- diff "$line" "$ten"

# Short of memory: the export must end cleanly and leave OUT as it was.
limit_kb=$((pair_peak * 1024 / 2))
echo "kept" >"$work/out3"
rc=0
(ulimit -v "$limit_kb"; exec "$zwilix" --export "$work/out3" "$left" "$right") >/dev/null 2>"$work/err" || rc=$?
if [ "$rc" -eq 2 ] && grep -q "Zu wenig Arbeitsspeicher" "$work/err" && [ "$(cat "$work/out3")" = "kept" ] &&
   [ -z "$(find "$work" -maxdepth 1 -name '.zw-*')" ]; then
  echo "under a limit of $((limit_kb / 1024)) MB: exit 2, \"Zu wenig Arbeitsspeicher\", OUT untouched: met"
else
  echo "under a limit of $((limit_kb / 1024)) MB: exit $rc, $(head -c 200 "$work/err"): MISSED"
fi
