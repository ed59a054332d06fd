#!/usr/bin/env bash
# Real keys in the real window: F7, Alt+Right and Ctrl+S take a difference
# across and save the right file in its own encoding and line ends, the left
# file untouched; with a change not saved, Alt+F4 asks, and Esc (Cancel)
# keeps the window and the file.
#   edit_keys.sh ZWILIX_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2")

zw_window_test_begin

printf 'one\ntwo\nthree\nfour\n' >"$work/left.txt"
# UTF-8 with a byte-order mark and CR LF ends.
printf '\xef\xbb\xbfone\r\nTWO\r\nthree\r\nfour\r\n' >"$work/right.txt"
cp "$work/left.txt" "$work/left.before"

zw_open_window "$exe" "$work/left.txt" "$work/right.txt"
sleep 2
zw_left_list_at "$probe"

status=0
fail() { echo "FAIL $*"; status=1; }

xdotool mousemove $((l_left + 60)) $((l_top + 10)) click 1
sleep 0.5
xdotool key --clearmodifiers F7
sleep 0.5
xdotool key --clearmodifiers alt+Right
sleep 0.5
xdotool key --clearmodifiers ctrl+s
sleep 1.5
expected=$(printf '\xef\xbb\xbfone\r\ntwo\r\nthree\r\nfour\r\n' | od -An -tx1)
actual=$(od -An -tx1 "$work/right.txt")
[ "$actual" = "$expected" ] || fail "the right file holds $actual"
cmp -s "$work/left.txt" "$work/left.before" || fail "the left file changed"

# A change not saved: the first line deleted on the left.
xdotool mousemove $((l_left + 60)) $((l_top + 10)) click 1
sleep 0.3
xdotool key --clearmodifiers Delete
sleep 0.5
caption=$(xdotool getwindowname "$id")
echo "after Delete: $caption"
case "$caption" in *"left file changed"*) ;; *) fail "the caption does not say the left file changed" ;; esac
xdotool key --clearmodifiers alt+F4
question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zwilix$' 2>/dev/null | head -n 1 || true)
if [ -z "$question" ]; then
  fail "Alt+F4 did not ask"
else
  echo "Alt+F4 asked"
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  sleep 1.5
  xdotool search --onlyvisible --name '^Zwilix 1.0' >/dev/null 2>&1 || fail "Cancel did not keep the window"
fi
cmp -s "$work/left.txt" "$work/left.before" || fail "the left file changed without Save"
exit $status
