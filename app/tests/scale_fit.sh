#!/usr/bin/env bash
# The real program at 200% on a 1280 x 1024 screen, smaller than the window
# asks to be: every child window (boxes, buttons, lists and their scroll
# bars, the overview, the status bar) lies inside the client area, and so
# does every status bar panel's edge, read from another process.
#   scale_fit.sh ZWILIX_EXE LIST_PROBE_EXE
# Needs Xvfb; starts a 1280 x 1024 display of its own and uses the 200%
# prefix of the scale tests (build/wine-scale-192), made here if missing.
set -euo pipefail
source "$(dirname "$0")/../../tools/lib/common.sh"
exe=$(realpath "$1") probe=$(realpath "$2")
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }

xvfb_pid=
for n in $(seq 171 200); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=":$n"; break; fi
  xvfb_pid=
done
[ -n "$xvfb_pid" ] || { echo "could not start an X server"; exit 1; }
export ZW_WINE_RUN_PREFIX=$ZW_ROOT/build/wine-scale-192
zw_wine_env run
work=$(mktemp -d)
trap '"$ZW_WINESERVER" -k >/dev/null 2>&1 || true; kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
zw_ensure_prefix run
"$ZW_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 </dev/null
"$ZW_WINESERVER" -k >/dev/null 2>&1 || true

mkdir -p "$work/a-folder-with-a-long-name/and-another-one"
printf 'one\ntwo\n' >"$work/a-folder-with-a-long-name/and-another-one/a.cpp"
printf 'one\nTWO\n' >"$work/a-folder-with-a-long-name/and-another-one/b.cpp"
wl=$("$ZW_WINE" winepath -w "$work/a-folder-with-a-long-name/and-another-one/a.cpp" 2>/dev/null)
wr=$("$ZW_WINE" winepath -w "$work/a-folder-with-a-long-name/and-another-one/b.cpp" 2>/dev/null)
( cd "$work" && setsid "$ZW_WINE" "$exe" "$wl" "$wr" >"$work/zwilix.log" 2>&1 </dev/null & )
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0' 2>/dev/null | head -n 1 || true)
[ -n "$id" ] || { echo "FAIL the window did not appear"; cat "$work/zwilix.log"; exit 1; }
sleep 2

status=0
children=$("$ZW_WINE" "$probe" children 2>/dev/null | tr -d '\r')
echo "$children"
read -r cw ch <<<"$(head -n 1 <<<"$children")"
[ "$cw" -le 1280 ] || { echo "FAIL the client area ($cw wide) is wider than the screen"; status=1; }
count=0
while read -r cls l t r b; do
  count=$((count + 1))
  if [ "$l" -lt 0 ] || [ "$t" -lt 0 ] || [ "$r" -gt "$cw" ] || [ "$b" -gt "$ch" ] || [ "$l" -gt "$r" ]; then
    echo "FAIL $cls ($l $t $r $b) lies outside the client area ($cw x $ch)"; status=1
  fi
done < <(tail -n +2 <<<"$children")
[ "$count" -ge 10 ] || { echo "FAIL only $count children"; status=1; }
/usr/bin/import -window "$id" "$work/window.png" 2>/dev/null && cp "$work/window.png" "${ZW_SCALE_FIT_SHOT:-/dev/null}" 2>/dev/null || true
exit $status
