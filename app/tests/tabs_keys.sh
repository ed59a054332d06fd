#!/usr/bin/env bash
# Tabs with real keys in the real window: two pairs from the command line
# are two tabs (as a screen reader sees the strip); Ctrl+Tab shows the other
# comparison (its rows, its status bar, its caption) and switching back shows
# the columns the first was scrolled to; an edit in one tab
# leaves the other as it was; Ctrl+W on a changed tab asks (Esc keeps it,
# No closes it without saving); a middle click closes a tab; a second start
# with --tab --wait opens its pair in the running window and returns once
# that tab is closed, and returns too when the window's program dies; with
# no window running it starts one that stays.
#   tabs_keys.sh ZWILIX_EXE ACCESS_PROBE_EXE LIST_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2") lists=$(realpath "$3")

zw_window_test_begin

# A first line wider than the lists, a different word every few columns.
wide="alpha$(seq -s ' ' -f 'w%03g' 1 80)"
printf '%s\nbeta\ngamma\n' "$wide" >"$work/a-left.txt"
printf '%s\nBETA\ngamma\n' "$wide" >"$work/a-right.txt"
printf 'one\ntwo\n' >"$work/b-left.txt"
printf 'one\ntwo\nthree\nfour\n' >"$work/b-right.txt"
printf 'c\n' >"$work/c-left.txt"
printf 'C\n' >"$work/c-right.txt"
for f in "$work"/*.txt; do cp "$f" "$f.before"; done
win() { "$ZW_WINE" winepath -w "$work/$1" 2>/dev/null; }

( cd "$work" && setsid "$ZW_WINE" "$exe" --pair "$(win a-left.txt)" "$(win a-right.txt)" \
    --pair "$(win b-left.txt)" "$(win b-right.txt)" >"$work/zwilix.log" 2>&1 </dev/null & )
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0' 2>/dev/null | head -n 1 || true)
[ -n "$id" ] || { echo "the main window did not appear"; cat "$work/zwilix.log"; exit 1; }
sleep 2

probe() { "$ZW_WINE" "$probe" "$@" 2>&1 | tr -d '\r'; }
status=0
fail() { echo "FAIL $*"; status=1; }
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1: $3"; else echo "FAIL $1: expected '$2', got '$3'"; status=1; fi
}
# What follows a question's answer: Wine takes a while to close the box.
expect_soon() {  # expect_soon WHAT EXPECTED COMMAND...
  local what=$1 expected=$2 got
  shift 2
  for _ in $(seq 40); do got=$("$@"); [ "$got" == "$expected" ] && break; sleep 0.25; done
  expect "$what" "$expected" "$got"
}
tabs_line() { probe tabs | head -n 1; }
# A tab's line without its place on the screen; the place alone.
tab() { probe tabs | sed -n "$(($1 + 1))p" | cut -f1-4; }
tab_at() { probe tabs | sed -n "$(($1 + 1))p" | cut -f5; }
caption() { xdotool getwindowname "$id"; }
# A status bar panel as a reader hears it (panel 1 is the left name).
panel() { probe status | awk -F'\t' -v n="$1" '$1 == n { print $2 }'; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.8; }

# page tab list 0x3c of page tabs 0x25; selectable and focusable 0x300000,
# selected 0x2.
expect "the strip" $'role 60\tchildren 2' "$(probe tabs | head -n 1)"
expect "first tab" $'1\t37\tstate 300002\ta-left.txt - a-right.txt' "$(tab 1)"
expect "second tab" $'2\t37\tstate 300000\tb-left.txt - b-right.txt' "$(tab 2)"
expect "first rows" $'count 3\n2\tstate 300000\tLine 2, changed: beta' "$(probe rows 2)"
case "$(panel 1)" in *a-left.txt) echo "ok   left name: a-left.txt" ;; *) fail "left name panel: $(panel 1)" ;; esac
expect "caption" "Zwilix 1.0" "$(caption)"

# The left list's picture, as the screen shows it.
list_picture() {
  /usr/bin/import -window root -crop "$((l_right - l_left))x$((l_bottom - l_top))+$l_left+$l_top" +repage "$work/$1.png"
}
pixels_apart() { /usr/bin/compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

# The list takes the focus and is scrolled sideways (Ctrl with the wheel);
# Ctrl+Tab from there shows the other pair.
zw_left_list_at "$lists"
xdotool mousemove $((l_left + 60)) $((l_top + 30)) click 1
sleep 0.5
list_picture unscrolled
xdotool keydown ctrl click 5 click 5 click 5 keyup ctrl
sleep 0.8
list_picture scrolled
[ "$(pixels_apart unscrolled scrolled)" != 0 ] || fail "Ctrl with the wheel did not scroll the list sideways"
key ctrl+Tab
expect "after Ctrl+Tab" $'2\t37\tstate 300002\tb-left.txt - b-right.txt' "$(tab 2)"
expect "second rows" $'count 4\n3\tstate 300000\tno line' "$(probe rows 3)"
case "$(panel 1)" in *b-left.txt) echo "ok   left name: b-left.txt" ;; *) fail "left name panel: $(panel 1)" ;; esac

# An edit here: the first row's left line deleted.
xdotool mousemove $((l_left + 60)) $((l_top + 10)) click 1
sleep 0.5
key Delete
case "$(caption)" in *"left file changed"*) echo "ok   caption: $(caption)" ;; *) fail "caption after Delete: $(caption)" ;; esac
expect "changed tab" $'2\t37\tstate 300002\tb-left.txt - b-right.txt *' "$(tab 2)"

# Back to the first: its rows, names and caption as they were.
key ctrl+Prior
expect "after Ctrl+PgUp" $'1\t37\tstate 300002\ta-left.txt - a-right.txt' "$(tab 1)"
# Its row 2 still selected, in the list with the focus, the list scrolled
# sideways as it was.
expect "first rows again" $'count 3\n2\tstate 300006\tLine 2, changed: beta' "$(probe rows 2)"
list_picture back
expect "the columns shown again (pixels apart)" 0 "$(pixels_apart scrolled back)"
expect "first caption" "Zwilix 1.0" "$(caption)"
case "$(panel 1)" in *a-left.txt) echo "ok   left name: a-left.txt" ;; *) fail "left name panel: $(panel 1)" ;; esac

# Ctrl+W on the changed tab asks; Esc keeps it, No closes it unsaved.
key ctrl+shift+Tab
key ctrl+w
question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zwilix$' 2>/dev/null | head -n 1 || true)
if [ -z "$question" ]; then
  fail "Ctrl+W did not ask"
else
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  key Escape
  for _ in $(seq 40); do xdotool search --onlyvisible --name '^Zwilix$' >/dev/null 2>&1 || break; sleep 0.25; done
  expect "kept" $'role 60\tchildren 2' "$(tabs_line)"
  key ctrl+w
  question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zwilix$' 2>/dev/null | head -n 1 || true)
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  key n
fi
# The last tab shows no strip.
expect_soon "after No" "hidden" tabs_line
expect "the first stays" $'count 3\n2\tstate 300006\tLine 2, changed: beta' "$(probe rows 2)"
for f in "$work"/*.txt; do cmp -s "$f" "$f.before" || fail "$(basename "$f") changed"; done

# A second start hands its pair over and waits for its tab.
( cd "$work" && "$ZW_WINE" "$exe" --tab --wait "$(win c-left.txt)" "$(win c-right.txt)" >"$work/second.log" 2>&1
  echo "$?" >"$work/second.code" ) &
for _ in $(seq 60); do [ "$(probe tabs | head -n 1)" = $'role 60\tchildren 2' ] && break; sleep 0.5; done
expect "handed over" $'2\t37\tstate 300002\tc-left.txt - c-right.txt' "$(tab 2)"
sleep 1
[ -e "$work/second.code" ] && fail "the second start did not wait"
# A middle click on its tab closes it; the second start returns.
read -r x y <<<"$(tab_at 2)"
xdotool mousemove "$x" "$y" click 2
for _ in $(seq 40); do [ -e "$work/second.code" ] && break; sleep 0.5; done
expect "the second start's end" "0" "$(cat "$work/second.code" 2>/dev/null || echo 'still waiting')"
expect "one tab" "hidden" "$(probe tabs | head -n 1)"

# It does not wait for a window whose program died.
( cd "$work" && "$ZW_WINE" "$exe" --tab --wait "$(win c-left.txt)" "$(win c-right.txt)" >"$work/third.log" 2>&1
  echo "$?" >"$work/third.code" ) &
for _ in $(seq 60); do [ "$(probe tabs | head -n 1)" = $'role 60\tchildren 2' ] && break; sleep 0.5; done
first=$(pgrep -f -- "zwilix.exe --pair" | head -n 1)
[ -n "$first" ] && kill -9 "$first"
for _ in $(seq 40); do [ -e "$work/third.code" ] && break; sleep 0.5; done
[ -e "$work/third.code" ] || fail "the waiting start hangs after the window's program died"

# With no window running, --tab --wait starts a window of its own, which
# shows its pair alone and stays when that tab closes (git difftool waits
# for the start, not for the window).
( cd "$work" && "$ZW_WINE" "$exe" --tab --wait "$(win c-left.txt)" "$(win c-right.txt)" >"$work/fourth.log" 2>&1
  echo "$?" >"$work/fourth.code" ) &
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0' 2>/dev/null | head -n 1 || true)
[ -n "$id" ] || { echo "FAIL --tab --wait opened no window"; cat "$work/fourth.log"; exit 1; }
expect_soon "its pair alone" "hidden" tabs_line
"$ZW_WINE" "$exe" --tab "$(win a-left.txt)" "$(win a-right.txt)" >/dev/null 2>&1
expect_soon "a pair without --wait" $'2\t37\tstate 300002\ta-left.txt - a-right.txt' tab 2
[ -e "$work/fourth.code" ] && fail "the fourth start did not wait"
zw_left_list_at "$lists"
xdotool mousemove $((l_left + 60)) $((l_top + 10)) click 1
sleep 0.5
key ctrl+Prior
key ctrl+w
for _ in $(seq 40); do [ -e "$work/fourth.code" ] && break; sleep 0.25; done
expect "the fourth start's end" "0" "$(cat "$work/fourth.code" 2>/dev/null || echo 'still waiting')"
expect "the window stays" "hidden" "$(tabs_line)"
exit $status
