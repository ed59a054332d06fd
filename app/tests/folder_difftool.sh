#!/usr/bin/env bash
# git difftool --dir-diff with the README's configuration, in a scratch
# repository: git hands two temporary trees (the working tree's side holds
# links into the work tree) and Zwilix shows them as one folder comparison
# under the labels the alias gives; a file copied across in the window
# reaches the work tree through git's link, and git's own temporary trees
# are gone when the window closes.
#   folder_difftool.sh ZWILIX_EXE FOLDER_PROBE_EXE
# Needs ZW_TEST_DISPLAY (tools/test starts an Xvfb for it); exits 77 (skipped)
# without one.
set -euo pipefail
source "$(dirname "$0")/window_test.sh"
exe=$(realpath "$1") probe=$(realpath "$2")
command -v git >/dev/null || { echo "no git: skipped"; exit 77; }

zw_window_test_begin
repo=$work/repo
git init -q "$repo"
cd "$repo"
git config user.email t@example.com; git config user.name t
mkdir -p src
printf 'one\ntwo\n' >src/a.txt; echo same >b.txt; echo old >gone.txt
git add -A; git commit -qm first
printf 'one\nTWO\n' >src/a.txt; git rm -q gone.txt; echo new >new.txt; git add new.txt

# As the README says, with the launcher in the place of tools/run: Wine's
# names for git's temporary trees.
cat >"$work/zw" <<SH
#!/usr/bin/env bash
exec "$ZW_WINE" "$exe" -L "\$1" -L "\$2" "\$("$ZW_WINE" winepath -w "\$3" 2>/dev/null)" \
  "\$("$ZW_WINE" winepath -w "\$4" 2>/dev/null)"
SH
chmod +x "$work/zw"
git config difftool.zwilix.cmd "'$work/zw' \"\${ZW_LEFT:-a}\" \"\${ZW_RIGHT:-b}\" \"\$LOCAL\" \"\$REMOTE\""
git config alias.dirdiff '!f() { ZW_LEFT=${1:-index} ZW_RIGHT="working tree" git difftool -d -y -t zwilix "$@"; }; f'
( setsid git dirdiff HEAD >"$work/git.log" 2>&1 </dev/null & )
id=$(timeout 90 xdotool search --sync --onlyvisible --name '^Zwilix 1.0' 2>/dev/null | head -n 1 || true)
[ -n "$id" ] || { echo "no window"; cat "$work/git.log"; exit 1; }
xdotool windowfocus --sync "$id" 2>/dev/null || true

status=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1: $3"; else echo "FAIL $1: expected '$2', got '$3'"; status=1; fi
}
rows() { "$ZW_WINE" "$probe" 2>/dev/null | tr -d '\r'; }
for _ in $(seq 40); do rows | grep -q 'new.txt' && break; sleep 0.25; done
expect "the pairs git handed" "src, folder, different|gone.txt, only left, left 4 bytes|new.txt, only right, right 4 bytes" \
  "$(rows | awk -F'\t' 'NR > 1 { print $2 }' | paste -sd'|')"
case "$(xdotool getwindowname "$id")" in
  *"HEAD"*"working tree"*) echo "ok   the labels: $(xdotool getwindowname "$id")" ;;
  *) echo "FAIL the labels: $(xdotool getwindowname "$id")"; status=1 ;;
esac
# F7 goes into src to a.txt; Alt+Right puts the committed lines back into
# the work tree's file after asking.
xdotool key F7
sleep 1
xdotool key alt+Right
sleep 1.5
xdotool key Return
for _ in $(seq 40); do [ "$(cat src/a.txt)" == $'one\ntwo' ] && break; sleep 0.25; done
expect "the work tree's file, copied to through git's link" $'one\ntwo' "$(cat src/a.txt)"
xdotool key alt+F4
for _ in $(seq 40); do pgrep -f "difftool -d" >/dev/null || break; sleep 0.25; done
expect "the work tree after git is done" "" "$(git status --porcelain -- src)"
exit $status
