#!/usr/bin/env bash
# Real keys in the real window: Ctrl+F, a text typed into the find box and
# Enter bring the found row into view in both lists, never under the box
# (in a window that fills the screen and in one with room beside it); a
# click, Shift+Down and Ctrl+C put the selected lines on X's clipboard (read
# with xclip).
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
caption=$(xdotool getwindowname "$id")
echo "after Ctrl+F, needle, Enter: caption: $caption"
case "$caption" in *'"needle" in line 250 of the left file'*) ;; *) fail "the caption does not say what was found" ;; esac
# The found row is in view in both lists, and the box covers no part of it.
found_clear() {
  local tops box row a b bl bt br bb rl rt rr rb
  tops=$(probe)
  read -r a b <<<"$tops"
  { read -r box; read -r row; } < <(probe found)
  echo "$1: top rows $tops, find box $box, found row $row"
  [ "$a" = "$b" ] || fail "$1: the lists are not on the same row"
  [ "$a" -le 249 ] && [ "$a" -gt 200 ] || fail "$1: the found row (249) is not in view"
  [ "$box" != none ] || { fail "$1: the find box closed"; return; }
  read -r bl bt br bb <<<"$box"
  read -r rl rt rr rb <<<"$row"
  [ "$rt" -ge "$l_top" ] && [ "$rb" -le "$l_bottom" ] || fail "$1: the found row lies outside the list"
  if [ "$bl" -lt "$rr" ] && [ "$rl" -lt "$br" ] && [ "$bt" -lt "$rb" ] && [ "$rt" -lt "$bb" ]; then
    fail "$1: the find box covers the found row"
  fi
}
found_clear "the window filling the screen"
# A window with room beside it: the box can move off the lists.
xdotool windowsize "$id" 700 600
sleep 1
xdotool key --clearmodifiers Escape
sleep 0.5
xdotool mousemove $((l_left + 60)) $((l_top + 10)) click 1
sleep 0.3
xdotool key --clearmodifiers ctrl+Home ctrl+f
sleep 1.5
xdotool key Return
sleep 1.5
zw_left_list_at "$probe"
found_clear "a window with room beside it"
{ read -r _; read -r row; } < <(probe found)
read -r _ found_top _ _ <<<"$row"
xdotool key Escape   # closes the find box
sleep 1

# Click the found row, take two more, copy.
xdotool mousemove $((l_left + 60)) $((found_top + 5)) click 1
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
