#!/usr/bin/env bash
# A folder comparison in the real window with real keys: two folders open
# folded, Right unfolds one, F7 goes from pair to pair that differs, Enter
# opens a file pair, Alt+Right copies it across (after a question) byte for
# byte, F5 sees a file changed meanwhile and keeps the selected pair, Delete
# moves a file to the Recycle Bin; a pair of one side only opens against
# nothing, which takes no change.
# What the rows and tabs say is read as a screen reader reads them.
#   folder_keys.sh EXE FOLDER_PROBE_EXE [ACCESS_PROBE_EXE LIST_PROBE_EXE]
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2") access=${3:+$(realpath "$3")} lists=${4:+$(realpath "$4")}

zw_window_test_begin
l=$work/l r=$work/r
mkdir -p "$l/src/deep" "$r/src/deep" "$r/new"
echo 'int main;' >"$l/src/main.c"
echo 'int main(void);' >"$r/src/main.c"
echo u >"$l/src/util.c"; echo u >"$r/src/util.c"
echo x >"$l/src/deep/x.h"; echo y >"$r/src/deep/x.h"
echo g >"$l/gone.txt"
echo n >"$r/new/inner.txt"
echo same >"$l/same.txt"; echo same >"$r/same.txt"
# Wine's Recycle Bin is the desktop's trash below XDG_DATA_HOME.
export XDG_DATA_HOME=$work/xdg
mkdir -p "$XDG_DATA_HOME"

( cd "$work" && setsid "$ZW_WINE" "$exe" "$("$ZW_WINE" winepath -w "$l" 2>/dev/null)" \
    "$("$ZW_WINE" winepath -w "$r" 2>/dev/null)" >"$work/out.log" 2>&1 </dev/null & )
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^(Folder host|Zwilix 1.0)' 2>/dev/null | head -n 1 || true)
[ -n "$id" ] || { echo "no window"; cat "$work/out.log"; exit 1; }
xdotool windowfocus --sync "$id" 2>/dev/null || true

status=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1: $3"; else echo "FAIL $1: expected '$2', got '$3'"; status=1; fi
}
rows() { zw_folder_rows "$probe"; }
selected() { zw_folder_selected "$probe" "$1"; }
row() { rows | awk -F'\t' -v n="$1" '$1 == n { print $2 }'; }

expect "the first row, folded" "new, folder, only right" "$(selected 'new, folder, only right')"
expect "rows folded at first" 5 "$(rows | wc -l)"
xdotool key Down Right
expect "the folder unfolded" "src/deep, folder, different" "$(sleep 1; row 3)"
xdotool key F7
expect "F7" "src/deep/x.h, different, left 2 bytes, right 2 bytes" \
  "$(selected 'src/deep/x.h, different, left 2 bytes, right 2 bytes')"
xdotool key F7
expect "F7 again" "src/main.c, different, left 10 bytes, right 16 bytes" \
  "$(selected 'src/main.c, different, left 10 bytes, right 16 bytes')"
xdotool key shift+F7
expect "Shift+F7" "src/deep/x.h, different, left 2 bytes, right 2 bytes" \
  "$(selected 'src/deep/x.h, different, left 2 bytes, right 2 bytes')"
xdotool key F7 Return
sleep 2
case $(basename "$exe") in
  zwilix.exe)
    # The pair's comparison is the tab in front: the folder list is hidden.
    if rows >/dev/null; then echo "FAIL Enter opened no tab in front"; status=1
    else echo "ok   Enter opened the pair in a tab in front"; fi
    # Back to the folder comparison's tab.
    xdotool key ctrl+Prior; sleep 1 ;;
  *)
    case "$(xdotool getwindowname "$id")" in
      *main.c*) echo "ok   Enter opened the pair: $(xdotool getwindowname "$id")" ;;
      *) echo "FAIL Enter opened no pair: $(xdotool getwindowname "$id")"; status=1 ;;
    esac ;;
esac

# Alt+Right asks before it replaces the right's file; Enter says yes.
xdotool key alt+Right
sleep 1.5
xdotool key Return
expect "copied across" "src/main.c, identical, left 10 bytes, right 10 bytes" \
  "$(selected 'src/main.c, identical, left 10 bytes, right 10 bytes')"
if cmp -s "$l/src/main.c" "$r/src/main.c"; then echo "ok   the right's file holds the left's bytes"
else echo "FAIL the right's file: $(cat "$r/src/main.c")"; status=1; fi

# Changed behind the window's back: F5 sees it. A row before the selected
# one goes meanwhile, so that the selection is kept by its pair, not its place.
echo changed >"$r/same.txt"
rm "$l/src/deep/x.h" "$r/src/deep/x.h"
xdotool key F5
sleep 2
expect "after F5" "same.txt, different, left 5 bytes, right 8 bytes" \
  "$(rows | awk -F'\t' '$2 ~ /^same.txt/ { print $2 }')"
# The pair opened and copied before F5 stays the selected row, its folder unfolded.
expect "still selected after F5" "src/main.c, identical, left 10 bytes, right 10 bytes" \
  "$(selected 'src/main.c, identical, left 10 bytes, right 10 bytes')"

# Delete on a file of the left only, and yes: into the Recycle Bin.
xdotool key End Up
expect "the file to remove" "gone.txt, only left, left 2 bytes" "$(selected 'gone.txt, only left, left 2 bytes')"
xdotool key Delete
sleep 1.5
xdotool key Return
in_trash() { [ ! -e "$l/gone.txt" ] && [ -e "$XDG_DATA_HOME/Trash/files/gone.txt" ]; }
for _ in $(seq 40); do in_trash && break; sleep 0.25; done
in_trash &&
  echo "ok   gone.txt is in the Recycle Bin" ||
  { echo "FAIL gone.txt: $(ls "$l"; ls -R "$XDG_DATA_HOME" 2>&1)"; status=1; }
expect "its row went" "" "$(rows | awk -F'\t' '$2 ~ /^gone.txt/')"

# A file of the right only, opened: its left side is read from nothing,
# shown as the absent file it stands for, and takes no change, so Alt+Left
# there changes nothing a save could lose.
if [ "$(basename "$exe")" == zwilix.exe ] && [ -n "$access" ] && [ -n "$lists" ]; then
  last_tab() { "$ZW_WINE" "$access" tabs 2>/dev/null | tr -d '\r' | tail -n 1 | cut -f4; }
  xdotool key Home Right Down
  expect "the file of the right only" "new/inner.txt, only right, right 2 bytes" \
    "$(selected 'new/inner.txt, only right, right 2 bytes')"
  xdotool key Return
  sleep 2
  expect "its tab" "inner.txt (absent) - inner.txt" "$(last_tab)"
  inner() { "$ZW_WINE" winepath -w "$1/new/inner.txt" 2>/dev/null; }
  expect "its boxes" "$(inner "$l") (absent)|$(inner "$r")" \
    "$("$ZW_WINE" "$lists" boxes 2>/dev/null | tr -d '\r' | paste -sd '|')"
  xdotool key alt+Left
  sleep 1
  expect "the absent side took no change" "inner.txt (absent) - inner.txt" "$(last_tab)"
  [ ! -e "$l/new/inner.txt" ] && echo "ok   no file made on the left" ||
    { echo "FAIL the left has $l/new/inner.txt"; status=1; }
fi
exit $status
