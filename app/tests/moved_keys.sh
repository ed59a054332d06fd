#!/usr/bin/env bash
# Moved blocks in the real window with real input: with "Show moved blocks"
# kept on in the registry, a function moved from the top of the left file to
# the bottom of the right one is tinted on the screen, a screen reader hears
# where it went (asked through Active Accessibility), Ctrl+Shift+M goes to
# the other end and says so, and a double click on that end's line number
# comes back.
#   moved_keys.sh ZWILIX_EXE LIST_PROBE_EXE ACCESS_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") lists=$(realpath "$2") access=$(realpath "$3")

zw_window_test_begin

# Left: the function on lines 1 to 4, then 30 kept lines; right: the kept
# lines, then the function on lines 31 to 34.
function_lines='int scale(int x)\n{\n    return x * scale_factor;\n}\n'
{ printf "$function_lines"; for i in $(seq 30); do echo "kept line $i"; done; } >"$work/left.txt"
{ for i in $(seq 30); do echo "kept line $i"; done; printf "$function_lines"; } >"$work/right.txt"

# On for this test only: the prefix is the other window tests' too.
options='HKCU\Software\Brennvale\Zwilix\1.0\Options'
"$ZW_WINE" reg add "$options" /v ShowMoves /t REG_DWORD /d 1 /f >/dev/null 2>&1 </dev/null
trap '"$ZW_WINE" reg delete "$options" /v ShowMoves /f >/dev/null 2>&1 </dev/null || true
      "$ZW_WINESERVER" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
zw_open_window "$exe" "$work/left.txt" "$work/right.txt"
sleep 2

status=0
contains() {  # contains WHAT PART TEXT
  case "$3" in *"$2"*) echo "ok   $1: $3" ;; *) echo "FAIL $1: '$3' lacks '$2'"; status=1 ;; esac
}
said() { "$ZW_WINE" "$access" said 2>/dev/null | tr -d '\r'; }
read -r l_left l_top l_right l_bottom r_left r_top r_right r_bottom <<<"$("$ZW_WINE" "$lists" rects 2>/dev/null |
  tr -d '\r' | tr '\n' ' ')"
# The colour of a screen pixel, as "R,G,B".
pixel() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 2p | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# A row is 19 pixels at this scale; the lists' first rows are the moved and
# the filler facing it.
expect "the moved line's tint on the left" "250,205,90" "$(pixel $((l_right - 25)) $((l_top + 10)))"
expect "a kept line's background" "255,255,255" "$(pixel $((l_right - 25)) $((l_top + 4 * 19 + 10)))"
rows=$("$ZW_WINE" "$access" rows 1 2>/dev/null | tr -d '\r')
expect "what a reader hears of the moved line" $'1\tstate 300000\tLine 1, moved to line 31: int scale(int x)' \
  "$(sed -n 2p <<<"$rows")"

# The first row selected with a click, then Ctrl+Shift+M.
xdotool mousemove $((l_left + 80)) $((l_top + 10)) click 1
sleep 0.5
xdotool key --clearmodifiers ctrl+shift+m
sleep 1
expect "said after Ctrl+Shift+M" "Line 31, moved from line 1: int scale(int x)" "$(said)"
contains "the caption after Ctrl+Shift+M" "line 31 of the right file, moved from line 1" "$(xdotool getwindowname "$id")"

# The row of right line 31 (row 34) on the screen: a double click on its
# line number goes back.
read -r _ top <<<"$("$ZW_WINE" "$lists" 2>/dev/null | tr -d '\r')"
y=$((r_top + (34 - top) * 19 + 10))
expect "the other end's tint on the right" "250,205,90" "$(pixel $((r_right - 25)) "$y")"
xdotool mousemove $((r_left + 6)) "$y" click --repeat 2 --delay 80 1
sleep 1
expect "said after the double click" "Line 1, moved to line 31: int scale(int x)" "$(said)"
contains "the caption after the double click" "line 1 of the left file, moved to line 31" \
  "$(xdotool getwindowname "$id")"
exit $status
