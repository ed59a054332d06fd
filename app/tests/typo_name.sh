#!/usr/bin/env bash
# The real program started on a good name and a mistyped one: the window
# opens with both names in their boxes, the right name panel says what is
# wrong (as a screen reader hears it, asked from another process), and so
# does standard error.
#   typo_name.sh ZWILIX_EXE ACCESS_PROBE_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2") list_probe=$(realpath "$3")

zw_window_test_begin

printf 'one\n' >"$work/a.txt"
wa=$("$ZW_WINE" winepath -w "$work/a.txt" 2>/dev/null)
wt=$("$ZW_WINE" winepath -w "$work/a.txtt" 2>/dev/null)
( cd "$work" && setsid "$ZW_WINE" "$exe" "$wa" "$wt" >"$work/out.log" 2>"$work/err.log" </dev/null & )
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0' 2>/dev/null | head -n 1 || true)
[ -n "$id" ] || { echo "FAIL the window did not open"; cat "$work/err.log"; exit 1; }
sleep 1.5

status=0
fail() { echo "FAIL $*"; status=1; }
panels=$("$ZW_WINE" "$probe" status 2>&1 | tr -d '\r')
echo "$panels"
grep -qxF "7	Not found: $wt" <<<"$panels" || fail "the right name panel does not say the name was not found"
errors=$(tr -d '\r' <"$work/err.log" | grep '^zwilix:' || true)
echo "standard error: $errors"
[ "$errors" = "zwilix: Not found: $wt" ] || fail "standard error does not say which name was not found"
boxes=$("$ZW_WINE" "$list_probe" boxes 2>/dev/null | tr -d '\r')
echo "the boxes hold: $(tr '\n' '|' <<<"$boxes")"
[ "$boxes" = "$(printf '%s\n%s' "$wa" "$wt")" ] || fail "the names are not both in their boxes"
exit $status
