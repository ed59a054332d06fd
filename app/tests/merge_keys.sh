#!/usr/bin/env bash
# The merge window with real keys, as git mergetool starts it: F8 and Alt+Left,
# Alt+Right on the two conflicts, an edit in place (F2, Enter), Ctrl+S; the
# merged file's bytes (a byte-order mark and CR LF ends kept); the exit code
# when the window closes (0: saved with no conflict left). Then closing with
# conflicts left asks, and ends with 1 and the file untouched. Last, git
# mergetool end to end in a scratch repository (trustExitCode): the file is
# resolved and staged. A file with conflict markers alone opens the same
# window from them.
#   merge_keys.sh ZWILIX_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1")

zw_window_test_begin

status=0
fail() { echo "FAIL $*"; status=1; }

# Two conflicts (lines 2 and 7) and a change of REMOTE's alone, each file
# UTF-8 with a mark and CR LF ends.
bom=$'\xef\xbb\xbf'
lines() { local IFS=; printf '%s' "$bom"; for l in "$@"; do printf '%s\r\n' "$l"; done; }
lines a b c d e f g h i j k >"$work/base.txt"
lines a L1 c d e f L2 h i j k >"$work/local.txt"
lines a R1 c d e f R2 h i j K >"$work/remote.txt"

# merge_window NAME ARGS...: starts the program in $work, sets $pid and $id.
merge_window() {
  local name=$1
  shift
  ( cd "$work" && exec setsid "$ZW_WINE" "$exe" "$@" >"$work/zwilix.log" 2>&1 </dev/null ) &
  pid=$!
  id=$(timeout 90 xdotool search --sync --onlyvisible --name "^Zwilix 1.0 - Merge: $name" 2>/dev/null | head -n 1 || true)
  if [ -z "$id" ]; then
    echo "the merge window did not appear"; cat "$work/zwilix.log"; exit 1
  fi
  sleep 1
  # Keys go to the window under the pointer.
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 5))
  sleep 0.3
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
# ended: the exit code once the window closed (124: still open after 20 s).
ended() { local code=0; timeout 20 tail --pid="$pid" -f /dev/null || return 124; wait "$pid" || code=$?; return $code; }

printf 'as git left it\r\n' >"$work/merged.txt"
merge_window merged.txt -L ours -L base -L theirs local.txt base.txt remote.txt -o merged.txt
# The first conflict is selected: LOCAL's; F8, REMOTE's for the second.
key alt+Left
key F8
key alt+Right
# Back to the first (Shift+F7: the change before), its line edited.
key shift+F7
key F2
xdotool type --delay 50 'edited'
sleep 0.3
key Return
key ctrl+s
sleep 1
expected=$(lines a edited c d e f R2 h i j K | od -An -tx1)
actual=$(od -An -tx1 "$work/merged.txt")
[ "$actual" = "$expected" ] || fail "the merged file holds $(od -c "$work/merged.txt" | head -5)"
case "$(xdotool getwindowname "$id")" in *"merged.txt*"*) fail "the caption still says the result is changed" ;; esac
key alt+F4
code=0; ended || code=$?
[ $code -eq 0 ] || fail "saved with no conflict left, the exit code is $code"
echo "resolved with real keys, saved, exit code $code"

# Closing with conflicts left asks; Yes closes, with exit code 1 and the file as it was.
printf 'as git left it\r\n' >"$work/merged.txt"
merge_window merged.txt local.txt base.txt remote.txt -o merged.txt
key alt+F4
question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zwilix$' 2>/dev/null | head -n 1 || true)
if [ -z "$question" ]; then
  fail "closing with conflicts left did not ask"
else
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  key Return
fi
code=0; ended || code=$?
[ $code -eq 1 ] || fail "closed with conflicts left, the exit code is $code"
[ "$(cat "$work/merged.txt")" = $'as git left it\r' ] || fail "closing wrote the merged file"
echo "closed with conflicts left: asked, exit code $code, the file untouched"

# A file holding git's conflict markers, alone on the command line: the same
# window, MERGED being that file.
printf 'a\n<<<<<<< ours\nL\n=======\nR\n>>>>>>> theirs\nb\n' >"$work/marked.txt"
merge_window marked.txt marked.txt
key alt+Right
key ctrl+s
key alt+F4
code=0; ended || code=$?
[ $code -eq 0 ] || fail "the marked file resolved and saved, the exit code is $code"
[ "$(cat "$work/marked.txt")" = $'a\nR\nb' ] || fail "marked.txt holds $(cat "$work/marked.txt")"
echo "a file with conflict markers: resolved from its markers, exit code $code"

# git mergetool with the window as its tool.
repo=$work/repo
git init -q "$repo"
cd "$repo"
git config user.email test@example.invalid
git config user.name test
printf 'one\ntwo\nthree\nfour\nfive\n' >f.txt
git add f.txt && git commit -qm base
git checkout -qb other
printf 'one\nTWO\nthree\nfour\nfive\n' >f.txt && git commit -qam theirs
git checkout -q -
printf 'one\n2\nthree\nfour\nfive\n' >f.txt && git commit -qam ours
git merge -q other >/dev/null 2>&1 && { fail "the merge did not conflict"; exit 1; }
git config mergetool.zwilix.cmd "\"$ZW_WINE\" \"$exe\" -L \"\$MERGED (ours)\" -L base -L theirs \"\$LOCAL\" \"\$BASE\" \"\$REMOTE\" -o \"\$MERGED\""
git config mergetool.zwilix.trustExitCode true
git config mergetool.keepBackup false
( git mergetool -y -t zwilix f.txt >"$work/mergetool.log" 2>&1; echo $? >"$work/mergetool.code" ) &
gitpid=$!
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0 - Merge: f.txt' 2>/dev/null | head -n 1 || true)
if [ -z "$id" ]; then
  fail "git mergetool opened no merge window"; cat "$work/mergetool.log"
else
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 5))
  sleep 0.3
  key alt+Right
  key ctrl+s
  key alt+F4
fi
timeout 60 tail --pid="$gitpid" -f /dev/null || fail "git mergetool did not end"
[ "$(cat "$work/mergetool.code" 2>/dev/null)" = 0 ] || { fail "git mergetool failed"; cat "$work/mergetool.log"; }
[ "$(cat f.txt)" = $'one\nTWO\nthree\nfour\nfive' ] || fail "f.txt holds $(cat f.txt)"
[ -z "$(git ls-files -u)" ] || fail "f.txt is still unmerged"
git diff --cached --name-only | grep -qx f.txt || fail "f.txt is not staged"
echo "git mergetool: resolved with REMOTE's line, staged"
exit $status
