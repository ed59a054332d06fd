# Sourced by the tests that run zwilix.exe in a real X display.
#   zw_window_test_begin   skips (exit 77) without ZW_TEST_DISPLAY (tools/test
#                          starts an Xvfb for it); sets up the Wine prefix,
#                          with none of the program's settings that a test
#                          before may have left there, and $work, which goes,
#                          with Wine, when the script ends
#   zw_open_window EXE LEFT RIGHT
#                          starts the program on two files and sets $id to
#                          its main window; fails with the program's output
#   zw_left_list_at LIST_PROBE_EXE
#                          sets l_left l_top l_right l_bottom to the left
#                          list's rectangle on the screen
#   expect WHAT EXPECTED ACTUAL
#                          says ok or FAIL; a failure sets status to 1
#   zw_folder_rows FOLDER_PROBE_EXE
#                          the folder comparison's rows as the probe reads them
#   zw_folder_selected FOLDER_PROBE_EXE WANT
#                          the selected row's name, once it is WANT (the keys'
#                          work ends a moment after the keys); what it is
#                          after a few seconds otherwise
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/common.sh"

zw_window_test_begin() {
  if [ -z "${ZW_TEST_DISPLAY:-}" ]; then
    echo "no test display: skipped"
    exit 77
  fi
  export DISPLAY=$ZW_TEST_DISPLAY
  export ZW_WINE_RUN_PREFIX=${ZW_WINE_X_PREFIX:-$ZW_ROOT/build/wine-x}
  zw_wine_env run
  zw_ensure_prefix run
  # The window tests share the prefix. Any key of the program's, even one
  # holding only an option, makes the window take the stored (or default)
  # placement instead of its first-run size, so each test starts as on a
  # first run.
  "$ZW_WINE" reg delete 'HKCU\Software\Brennvale\Zwilix' /f >/dev/null 2>&1 </dev/null || true
  work=$(mktemp -d)
  trap '"$ZW_WINESERVER" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
}

zw_open_window() {
  local exe=$1 wl wr
  wl=$("$ZW_WINE" winepath -w "$(realpath "$2")" 2>/dev/null)
  wr=$("$ZW_WINE" winepath -w "$(realpath "$3")" 2>/dev/null)
  ( cd "$work" && setsid "$ZW_WINE" "$exe" "$wl" "$wr" >"$work/zwilix.log" 2>&1 </dev/null & )
  id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0$' 2>/dev/null | head -n 1 || true)
  if [ -z "$id" ]; then
    echo "the main window did not appear"; cat "$work/zwilix.log"; exit 1
  fi
}

zw_left_list_at() {
  read -r l_left l_top l_right l_bottom <<<"$("$ZW_WINE" "$1" rects 2>/dev/null | tr -d '\r' | head -n 1)"
}

expect() {
  if [ "$2" == "$3" ]; then echo "ok   $1: $3"; else echo "FAIL $1: expected '$2', got '$3'"; status=1; fi
}

zw_folder_rows() { "$ZW_WINE" "$1" 2>/dev/null | tr -d '\r'; }

zw_folder_selected() {
  local got=
  for _ in $(seq 40); do
    got=$(zw_folder_rows "$1" | awk -F'\t' 'NR == 1 { s = $0; sub(/^selected /, "", s) } NR > 1 && $1 == s { print $2 }')
    [ "$got" == "$2" ] && break
    sleep 0.25
  done
  echo "$got"
}
