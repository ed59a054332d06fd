#!/usr/bin/env bash
# Real clicks and keys in the real window: "Save as patch..." from the
# lists' menu opens its dialog in the right file's folder (not the folder
# the program started in), Enter saves there, and GNU patch run in that
# folder applies the patch: the left file becomes the right one.
#   patch_dialog.sh ZWILIX_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it) and patch; exits
# 77 (skipped) without them.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2")
command -v patch >/dev/null || { echo "no patch: skipped"; exit 77; }

zw_window_test_begin

mkdir "$work/files"
printf 'one\ntwo\nthree\nfour\n' >"$work/files/left.txt"
printf 'one\nTWO\nthree\nfour\nfive\n' >"$work/files/right.txt"
zw_open_window "$exe" "$work/files/left.txt" "$work/files/right.txt"
sleep 2
zw_left_list_at "$probe"

status=0
fail() { echo "FAIL $*"; status=1; }
# The lists' menu: "Export...", then "Save as patch...".
xdotool mousemove $((l_left + 60)) $((l_top + 10)) click 3
sleep 0.8
xdotool key --clearmodifiers Down Down Return
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Save As$' 2>/dev/null | head -n 1 || true)
[ -n "$dialog" ] || { fail "the patch's dialog did not open"; exit 1; }
sleep 1
xdotool key --clearmodifiers Return
for _ in $(seq 50); do [ -f "$work/files/left.txt.patch" ] && break; sleep 0.1; done
ls "$work" "$work/files"
[ -f "$work/files/left.txt.patch" ] || { fail "the patch was not saved beside the right file"; exit 1; }
head -n 2 "$work/files/left.txt.patch"
(cd "$work/files" && patch <left.txt.patch) || fail "patch did not apply the patch in the right file's folder"
cmp -s "$work/files/left.txt" "$work/files/right.txt" || fail "the patched left file is not the right one"
exit $status
