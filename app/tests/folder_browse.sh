#!/usr/bin/env bash
# Two folders chosen with the "..." buttons and real input: a click on the
# button, the folder's name typed into the dialog's name box (which goes
# into it), Alt+F ("Choose this folder"); each box then holds its folder,
# and F5 opens their comparison in a tab.
#   folder_browse.sh EXE LIST_PROBE_EXE FOLDER_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2") folders=$(realpath "$3")

zw_window_test_begin
mkdir -p "$work/left" "$work/right"
echo same >"$work/left/same.txt"; echo same >"$work/right/same.txt"
echo one >"$work/left/x.txt"; echo two >"$work/right/x.txt"
win() { "$ZW_WINE" winepath -w "$1" 2>/dev/null; }

( cd "$work" && setsid "$ZW_WINE" "$exe" >"$work/zwilix.log" 2>&1 </dev/null & )
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0' 2>/dev/null | head -n 1 || true)
[ -n "$id" ] || { echo "the main window did not appear"; cat "$work/zwilix.log"; exit 1; }
sleep 1  # its first paint
status=0

# Where the client area lies on the screen: the left list's rectangle there
# and in the window.
children=$("$ZW_WINE" "$probe" children 2>/dev/null | tr -d '\r')
zw_left_list_at "$probe"
read -r cx cy <<<"$(awk '$1 == "ZwScrollControl" { print $2, $3; exit }' <<<"$children")"
dx=$((l_left - cx)) dy=$((l_top - cy))
# The narrow speed buttons beside the boxes, left to right ("Compare" is wider).
mapfile -t buttons < <(awk '$1 == "ZwSpeedButton" && $4 - $2 < 40 { print int(($2 + $4) / 2), int(($3 + $5) / 2) }' \
  <<<"$children" | sort -n)
[ "${#buttons[@]}" -eq 2 ] || { echo "FAIL no two \"...\" buttons: $children"; exit 1; }

choose() {  # choose BUTTON FOLDER
  local x y dialog=
  read -r x y <<<"$1"
  xdotool mousemove $((x + dx)) $((y + dy)) mousedown 1
  sleep 0.12
  xdotool mouseup 1
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$' 2>/dev/null | head -n 1 || true)
  [ -n "$dialog" ] || { echo "FAIL no open dialog"; status=1; return; }
  # Typed once its name box has the focus, which comes a moment after it shows.
  sleep 1
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 20 "$(win "$2")"
  xdotool key Return
  sleep 1.5
  xdotool key --clearmodifiers alt+f
  for _ in $(seq 40); do
    xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || return 0
    sleep 0.25
  done
  echo "FAIL the dialog stayed open"
  status=1
}
choose "${buttons[0]}" "$work/left"
choose "${buttons[1]}" "$work/right"
expect "the boxes" "$(win "$work/left") | $(win "$work/right")" \
  "$("$ZW_WINE" "$probe" boxes 2>/dev/null | tr -d '\r' | paste -sd '|' | sed 's/|/ | /')"

xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool key F5
rows=
for _ in $(seq 40); do
  rows=$("$ZW_WINE" "$folders" 2>/dev/null | tr -d '\r' | cut -f2 | tail -n +2 | paste -sd ';' || true)
  [ -n "$rows" ] && break
  sleep 0.25
done
expect "F5 opened the folders' comparison" \
  "same.txt, identical, left 5 bytes, right 5 bytes;x.txt, different, left 4 bytes, right 4 bytes" "$rows"
exit $status
