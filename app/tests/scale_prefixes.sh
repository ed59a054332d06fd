#!/usr/bin/env bash
# Runs the window's scale tests in Wine prefixes whose display is set to 150%
# and 200% (the 96-DPI test prefix runs them with the other tests). The
# window at 200% is 1998 x 1386 pixels: it needs a screen that large, so the
# prefixes draw on an X server of this script's own rather than on Wine's
# null driver, whose screen is small.
#   scale_prefixes.sh MAINFORM_WINTESTS_EXE KEEPALIVE_EXE
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/lib/common.sh"
tests=$1 keeper=$2

xvfb_pid=
for n in $(seq 141 170); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 2100x1500x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=":$n"; break; fi
  xvfb_pid=
done
if [ -z "$xvfb_pid" ]; then echo "could not start an X server"; exit 1; fi

status=0
for dpi in 144 192; do
  export ZW_WINE_RUN_PREFIX=$root/build/wine-scale-$dpi
  zw_wine_env run
  if ! zw_ensure_prefix run; then status=1; continue; fi
  # The scale is read when Wine starts: set it, then start afresh.
  "$ZW_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
  "$ZW_WINESERVER" -k >/dev/null 2>&1; rm -f "$WINEPREFIX/keeper.pid"
  zw_start_keeper "$keeper"
  echo "== $dpi DPI"
  "$ZW_WINE" "$tests" --gtest_color=no --gtest_filter='MainFormTest.Scale*' </dev/null || status=1
  "$ZW_WINESERVER" -k >/dev/null 2>&1; rm -f "$WINEPREFIX/keeper.pid"
done
kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null
exit $status
