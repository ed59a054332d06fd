#!/usr/bin/env bash
# What a screen reader hears from the real program, asked from another
# process through Active Accessibility: the left list of a 100,000-row
# comparison as a list of its rows (count, names and states of the first,
# the middle and the last row), the overview's name and value, the status
# bar's panels, and what F7 says.
#   access_probe.sh ZWILIX_EXE ACCESS_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2")

zw_window_test_begin

# Every 1000th line changed (at 500, 1500, ...), one line added at the end.
awk 'BEGIN { for (i = 1; i <= 100000; i++) printf "line %d\n", i }' >"$work/left.txt"
awk 'BEGIN { for (i = 1; i <= 100000; i++) printf (i % 1000 == 500 ? "LINE %d\n" : "line %d\n"), i; print "the end" }' \
  >"$work/right.txt"

zw_open_window "$exe" "$work/left.txt" "$work/right.txt"
sleep 2

probe() { "$ZW_WINE" "$probe" "$@" 2>&1 | tr -d '\r'; }
status=0

start=$(date +%s.%N)
rows=$(probe rows 1 0 -1)
end=$(date +%s.%N)
echo "$rows"
echo "the probe's run (Wine start, count and three rows): $(echo "$end - $start" | bc) s"
expect "child count" "count 100001" "$(sed -n 1p <<<"$rows")"
# selectable 0x200000, focusable 0x100000, off screen 0x10000
expect "first row" $'1\tstate 300000\tLine 1, equal: line 1' "$(sed -n 2p <<<"$rows")"
expect "middle row" $'50000\tstate 310000\tLine 50,000, equal: line 50000' "$(sed -n 3p <<<"$rows")"
expect "last row" $'100001\tstate 310000\tno line' "$(sed -n 4p <<<"$rows")"

overview=$(probe overview)
if [[ "$overview" == "Differences overview"$'\t'"rows 1 to "[0-9]*" of 100,001" ]]; then
  echo "ok   overview: $overview"
else
  echo "FAIL overview: $overview"; status=1
fi

status_bar=$(probe status)
echo "$status_bar"
expect "status bar panels" "children 7" "$(sed -n 2p <<<"$status_bar")"
expect "identical/different mark" $'4\tFiles differ' "$(sed -n 6p <<<"$status_bar")"

xdotool key --window "$id" F7
sleep 1
expect "F7" "Difference 1 of 101, line 500" "$(probe said)"
xdotool key --window "$id" F7
sleep 1
expect "F7 again" "Difference 2 of 101, line 1,500" "$(probe said)"
exit $status
