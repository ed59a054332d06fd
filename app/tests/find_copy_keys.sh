#!/usr/bin/env bash
# Real keys in the real window: Ctrl+F, a text typed into the find box and
# Enter bring the found row to the top of both lists; a click, Shift+Down and
# Ctrl+C put the selected lines on X's clipboard (read with xclip).
#   find_copy_keys.sh ZWILIX_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one or without xclip.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2")
if ! command -v xclip >/dev/null; then echo "no xclip: skipped"; exit 77; fi

zw_window_test_begin

awk 'BEGIN { for (i = 1; i <= 400; i++) { if (i == 250) print "the needle is here"; else printf "line %d\n", i } }' >"$work/left.txt"
awk 'BEGIN { for (i = 1; i <= 400; i++) { if (i == 30) print "CHANGED"; else printf "line %d\n", i } }' >"$work/right.txt"

zw_open_window "$exe" "$work/left.txt" "$work/right.txt"
sleep 2
probe() { "$ZW_WINE" "$probe" "$@" 2>/dev/null | tr -d '\r'; }
zw_left_list_at "$probe"

status=0
fail() { echo "FAIL $*"; status=1; }

# A click into the left list gives it the focus and selects its first row.
xdotool mousemove $((l_left + 60)) $((l_top + 10)) click 1
sleep 0.5
xdotool key --clearmodifiers ctrl+f
sleep 1.5
xdotool type --delay 40 "needle"
xdotool key Return
sleep 1.5
tops=$(probe)
caption=$(xdotool getwindowname "$id")
echo "after Ctrl+F, needle, Enter: top rows $tops; caption: $caption"
[ "$tops" = "249 249" ] || fail "the found row (249) is not at the top of both lists"
case "$caption" in *'"needle" in line 250 of the left file'*) ;; *) fail "the caption does not say what was found" ;; esac
xdotool key Escape   # closes the find box
sleep 1

# The found row is the top one: click it, take two more, copy.
xdotool mousemove $((l_left + 60)) $((l_top + 10)) click 1
sleep 0.3
xdotool key --clearmodifiers shift+Down shift+Down
sleep 0.3
xdotool key --clearmodifiers ctrl+c
sleep 1
copied=$(timeout 5 xclip -o -selection clipboard | tr -d '\r' || true)
expected=$(printf 'the needle is here\nline 251\nline 252')
echo "copied: $(printf '%s' "$copied" | tr '\n' '|')"
[ "$copied" = "$expected" ] || fail "the clipboard holds something else than the three selected lines"
exit $status
