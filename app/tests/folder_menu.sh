#!/usr/bin/env bash
# A folder comparison's walk stopped with Esc and its commands in the menu
# bar, with real keys: Esc while the trees are walked says in the status bar
# and to a screen reader that the walk was cancelled and how far it came; F5
# walks again to the end; the Folders menu's "Next different pair" goes
# where F7 goes.
#   folder_menu.sh EXE FOLDER_PROBE_EXE ACCESS_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2") access=$(realpath "$3")

zw_window_test_begin
# Enough pairs that the walk is still on when Esc comes.
python3 - "$work" <<'PY'
import os, sys
for side in "lr":
    for d in range(40):
        folder = os.path.join(sys.argv[1], side, "d%02d" % d)
        os.makedirs(folder)
        for f in range(1000):
            open(os.path.join(folder, "f%04d" % f), "w").close()
PY
echo a >"$work/l/diff.txt"; echo b >"$work/r/diff.txt"
echo z >"$work/l/zz.txt"
win() { "$ZW_WINE" winepath -w "$1" 2>/dev/null; }

( cd "$work" && setsid "$ZW_WINE" "$exe" "$(win "$work/l")" "$(win "$work/r")" >"$work/zwilix.log" 2>&1 </dev/null & )
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0' 2>/dev/null | head -n 1 || true)
[ -n "$id" ] || { echo "the main window did not appear"; cat "$work/zwilix.log"; exit 1; }
xdotool windowfocus --sync "$id" 2>/dev/null || true
status=0
rows() { zw_folder_rows "$probe"; }
selected() { zw_folder_selected "$probe" "$1"; }
state() { "$ZW_WINE" "$access" status 2>/dev/null | tr -d '\r' | awk -F'\t' '$1 == 1 { print $2 }'; }
said() { "$ZW_WINE" "$access" said 2>/dev/null | tr -d '\r'; }

for _ in $(seq 100); do [ -n "$(rows | sed -n 2p)" ] && break; sleep 0.1; done
xdotool key Escape
sleep 1
stopped=$(state)
case "$stopped" in
  "Abgebrochen: "*" pairs found (F5 compares again); "*) echo "ok   Esc: $stopped" ;;
  *) echo "FAIL Esc during the walk: '$stopped'"; status=1 ;;
esac
expect "told to a screen reader" "$stopped" "$(said)"

xdotool key F5
full=
for _ in $(seq 120); do
  full=$(state)
  case "$full" in Comparing*|Abgebrochen*) sleep 0.25 ;; *) break ;; esac
done
expect "F5 walked again to the end" "1 different, 1 only left, 0 only right, 40,000 identical" "$full"

xdotool key Home F7
by_key=$(selected 'diff.txt, different, left 2 bytes, right 2 bytes')
expect "F7" "diff.txt, different, left 2 bytes, right 2 bytes" "$by_key"
xdotool key Home
selected 'd00, folder, identical' >/dev/null
# The Folders menu's second entry.
xdotool key --clearmodifiers alt+o
sleep 0.8
xdotool key Down Return
expect "the menu's \"Next different pair\"" "$by_key" "$(selected "$by_key")"
exit $status
