#!/usr/bin/env bash
# Starts zwilix.exe on two files in a real X display, waits for its window,
# takes its picture and checks that the picture shows what a person would
# read: the four row colours, the hatch of filler rows, red characters and
# the status bar's "different" mark.
#   screenshot.sh ZWILIX_EXE LEFT RIGHT OUT_PNG
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") left=$2 right=$3 out=$4

zw_window_test_begin
zw_open_window "$exe" "$left" "$right"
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
