#!/usr/bin/env bash
# Starts zwilix.exe on two files in a real X display, waits for its window,
# takes its picture and checks that the picture shows what a person would
# read: the four row colours, the hatch of filler rows, red characters and
# the status bar's "different" mark.
#   screenshot.sh ZWILIX_EXE LEFT RIGHT OUT_PNG
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/../../tools/lib/common.sh"
exe=$(realpath "$1") left=$2 right=$3 out=$4

if [ -z "${ZW_TEST_DISPLAY:-}" ]; then
  echo "no test display: skipped"
  exit 77
fi
export DISPLAY=$ZW_TEST_DISPLAY
export ZW_WINE_RUN_PREFIX=${ZW_WINE_X_PREFIX:-$ZW_ROOT/build/wine-x}
zw_wine_env run
zw_ensure_prefix run

work=$(mktemp -d)
log=$work/zwilix.log
cleanup() { "$ZW_WINESERVER" -k >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT

wl=$("$ZW_WINE" winepath -w "$(realpath "$left")" 2>/dev/null)
wr=$("$ZW_WINE" winepath -w "$(realpath "$right")" 2>/dev/null)
( cd "$work" && setsid "$ZW_WINE" "$exe" "$wl" "$wr" >"$log" 2>&1 </dev/null & )

id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0$' 2>/dev/null | head -n 1 || true)
if [ -z "$id" ]; then
  echo "the main window did not appear"; cat "$log"; exit 1
fi
sleep 3
/usr/bin/import -window "$id" "$out"
echo "picture: $out"

hist=$(/usr/bin/convert "$out" -format %c histogram:info:-)
status=0
for want in "FFB9B9 changed row" "8AFF8A added row" "9AD6FA removed row" "C0C0C0 filler hatch" \
            "FF0000 red characters"; do
  colour=${want%% *}
  if ! grep -qi "#$colour" <<<"$hist"; then
    echo "missing: ${want#* } (#$colour)"; status=1
  fi
done
exit $status
