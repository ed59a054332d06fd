#!/usr/bin/env bash
# Real input on the lists' vertical scroll bars: a click whose press and
# release arrive together (as automation tools and touchpad taps send them)
# and a held click must each scroll once and then stop, with both lists on
# the same row.
#   scrollbar_click.sh ZWILIX_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2")

zw_window_test_begin

# Two versions of a 2,500-line C file: every 50th line changed, a few added.
awk 'BEGIN { for (i = 1; i <= 2500; i++) printf "int f%d(int x) { return x + %d; }\n", i, i }' >"$work/left.c"
awk 'BEGIN { for (i = 1; i <= 2500; i++) { if (i % 50 == 0) printf "long f%d(long x) { return x * %d; }\n", i, i;
              else printf "int f%d(int x) { return x + %d; }\n", i, i; if (i % 400 == 0) print "/* added */" } }' >"$work/right.c"

zw_open_window "$exe" "$work/left.c" "$work/right.c"
sleep 2

probe() { "$ZW_WINE" "$probe" "$@" 2>/dev/null | tr -d '\r'; }
zw_left_list_at "$probe"
# Screen points are the points xdotool clicks: there is no window manager.
# The probe finds the bar's arrow wherever the window's width puts it, above
# a horizontal bar or not.
read -r bar_x trough_y down_arrow_y <<<"$(probe bar)"

status=0
check() {  # check NAME: both lists moved, stay where they are, in step
  local name=$1 first second
  sleep 1.5
  first=$(probe)
  sleep 1.5
  second=$(probe)
  read -r a b <<<"$first"
  echo "$name: top rows $first, 1.5 s later $second"
  if [ "$first" != "$second" ]; then echo "FAIL $name: the list kept scrolling after the release"; status=1; fi
  if [ "$a" != "$b" ]; then echo "FAIL $name: the lists are not on the same row"; status=1; fi
  if [ "$a" -eq 0 ]; then echo "FAIL $name: the click did not scroll"; status=1; fi
}
scroll_home() { xdotool mousemove $((l_left + 40)) "$trough_y" click 1; xdotool key ctrl+Home; sleep 1; }

xdotool mousemove "$bar_x" "$trough_y" click 1
check "trough click, press and release together"
scroll_home
xdotool mousemove "$bar_x" "$down_arrow_y" click 1
check "arrow click, press and release together"
scroll_home
xdotool mousemove "$bar_x" "$trough_y" mousedown 1 sleep 0.12 mouseup 1
check "trough click held 120 ms"
scroll_home
xdotool mousemove "$bar_x" "$down_arrow_y" mousedown 1 sleep 1.5 mouseup 1
check "arrow held 1.5 s"
exit $status
