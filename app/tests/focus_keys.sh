#!/usr/bin/env bash
# Real clicks and keys in the real window: the list with the focus (which
# Delete, F2, Ctrl+C act on) draws its selected row otherwise than the other
# list, and after Tab the two looks change places.
#   focus_keys.sh ZWILIX_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2")

zw_window_test_begin

# The first rows are equal, so both lists draw the same row but for the focus.
printf 'same line\nleft\n' >"$work/left.txt"
printf 'same line\nright\n' >"$work/right.txt"
zw_open_window "$exe" "$work/left.txt" "$work/right.txt"
sleep 2
zw_left_list_at "$probe"
read -r _ _ _ _ r_left r_top _ _ <<<"$("$ZW_WINE" "$probe" rects 2>/dev/null | tr -d '\r' | tr '\n' ' ')"

status=0
fail() { echo "FAIL $*"; status=1; }
# The first row of each list (gutter and the start of the text), as pixels.
rows() {
  /usr/bin/import -window root "$work/screen.png"
  /usr/bin/convert "$work/screen.png" -crop "160x12+$((l_left + 2))+$((l_top + 2))" +repage "$work/$1-left.png"
  /usr/bin/convert "$work/screen.png" -crop "160x12+$((r_left + 2))+$((r_top + 2))" +repage "$work/$1-right.png"
}
same() { [ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

xdotool mousemove $((l_left + 60)) $((l_top + 8)) click 1
sleep 0.8
rows leftfocus
same "$work/leftfocus-left.png" "$work/leftfocus-right.png" &&
  fail "with the focus in the left list both selected rows look the same"
xdotool key --clearmodifiers Tab
sleep 0.8
rows rightfocus
same "$work/rightfocus-left.png" "$work/rightfocus-right.png" &&
  fail "with the focus in the right list both selected rows look the same"
same "$work/leftfocus-left.png" "$work/rightfocus-right.png" ||
  fail "the focused list's row looks otherwise on the right than on the left"
same "$work/leftfocus-right.png" "$work/rightfocus-left.png" ||
  fail "the other list's row looks otherwise on the left than on the right"
[ $status -eq 0 ] && echo "the focused list's selected row differs from the other's, on either side"
exit $status
