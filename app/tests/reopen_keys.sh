#!/usr/bin/env bash
# Real keys: a file in Windows-1251 is taken for the ANSI code page by its
# bytes and shows the wrong letters. File, "Reopen as...", 1251 and Enter
# read it again: its rows show the Cyrillic text, what a screen reader hears
# beside its name says "CP1251 · LF", F5 keeps it, and after a difference is
# copied in, Ctrl+S writes the bytes iconv makes of the text.
#   reopen_keys.sh ZWILIX_EXE ACCESS_PROBE_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") access=$(realpath "$2") lists=$(realpath "$3")
# The ANSI code page is Windows-1252 here, whatever the machine's locale.
export LC_ALL=C LANG=C

zw_window_test_begin

printf 'Привет\nмир\n' | iconv -f UTF-8 -t CP1251 >"$work/left.txt"
printf 'Привет\nмир\nещё\n' >"$work/right.txt"
zw_open_window "$exe" "$work/left.txt" "$work/right.txt"
sleep 2

probe() { "$ZW_WINE" "$access" "$@" 2>&1 | tr -d '\r'; }
status=0
first_row() { probe rows 1 | sed -n 2p | cut -f3; }
left_rows() { probe rows 1 2 3 | sed 1d | cut -f3 | paste -sd'|'; }

expect "format read by the guess" $'ANSI · LF\nUTF-8 · LF' "$(probe formats)"
rows=$(left_rows)
case "$rows" in *"Ïðèâåò"*) echo "ok   rows read by the guess: $rows" ;; *) echo "FAIL rows read by the guess: $rows"; status=1 ;; esac

zw_left_list_at "$lists"
xdotool mousemove $((l_left + 60)) $((l_top + 8)) click 1
sleep 0.5
# File's entries: Export, Save as patch, Save, Save left as, Save right as,
# Reopen as.
xdotool key --clearmodifiers alt+f
sleep 0.8
xdotool key --clearmodifiers Down Down Down Down Down Return
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Reopen as$' 2>/dev/null | head -n 1 || true)
[ -n "$box" ] || { echo "FAIL File, Reopen as... opened no box"; exit 1; }
sleep 0.5
xdotool type --delay 50 1251
xdotool key --clearmodifiers Return
sleep 2
expect "format reopened" $'CP1251 · LF\nUTF-8 · LF' "$(probe formats)"
expect "first row reopened" "Line 1, equal: Привет" "$(first_row)"

xdotool key --clearmodifiers F5
sleep 2
expect "format after F5" $'CP1251 · LF\nUTF-8 · LF' "$(probe formats)"

xdotool mousemove $((l_left + 60)) $((l_top + 8)) click 1
sleep 0.3
xdotool key --clearmodifiers F7
sleep 0.5
xdotool key --clearmodifiers alt+Left
sleep 0.5
xdotool key --clearmodifiers ctrl+s
sleep 1.5
expected=$(printf 'Привет\nмир\nещё\n' | iconv -f UTF-8 -t CP1251 | od -An -tx1)
expect "the saved left file" "$expected" "$(od -An -tx1 "$work/left.txt")"
exit $status
