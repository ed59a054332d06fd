#!/usr/bin/env bash
# Real keys on the menu bar: Alt+V opens View, whose first entry is "Next
# difference"; Enter takes it and the caption says where it went.
#   menu_keys.sh ZWILIX_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2")

zw_window_test_begin

printf 'one\ntwo\nthree\n' >"$work/left.txt"
printf 'one\nTWO\nthree\n' >"$work/right.txt"
zw_open_window "$exe" "$work/left.txt" "$work/right.txt"
sleep 2
zw_left_list_at "$probe"
xdotool mousemove $((l_left + 60)) $((l_top + 8)) click 1
sleep 0.5
xdotool key --clearmodifiers alt+v
sleep 0.8
xdotool key --clearmodifiers Return
sleep 1
caption=$(xdotool getwindowname "$id")
echo "after Alt+V, Enter: $caption"
case "$caption" in *"Difference 1 of 1"*) exit 0 ;; *) echo "FAIL the menu bar's View did not step to the difference"; exit 1 ;; esac
