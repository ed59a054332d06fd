#!/usr/bin/env bash
# git difftool with the headless export as its tool, in a scratch repository
# holding a modified, an added and a deleted file: each run must compare the
# right two files (the added and deleted ones against the empty stand-in
# /dev/null) and name them by their labels, not by git's temporary copies.
#   GitDifftool.sh ZWILIX
set -euo pipefail
zwilix=$(realpath "$1")
work=$(mktemp -d)
trap '[ -n "${ZW_KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"
git init -q repo
cd repo
git config user.email test@example.invalid
git config user.name test
printf 'one\ntwo\nthree\n' > modified.txt
printf 'gone\n' > deleted.txt
git add . && git commit -qm base
printf 'one\n2\nthree\n' > modified.txt
printf 'new\nfile\n' > added.txt
rm deleted.txt
git add -A

out=$work/out
mkdir "$out"
# The tool as the README configures it, with --export instead of the window.
git -c difftool.zw.cmd="\"$zwilix\" -L \"a/\$MERGED\" -L \"b/\$MERGED\" --export \"$out/\$(basename \"\$MERGED\").txt\" \"\$LOCAL\" \"\$REMOTE\"" \
    difftool --cached -y -t zw >/dev/null 2>&1 || true

fail=0
expect() {  # FILE TEXT: the export holds the line
  if ! grep -qxF "$2"$'\r' "$out/$1.txt" 2>/dev/null; then
    echo "$1: no line '$2' in:"; cat "$out/$1.txt" 2>/dev/null || echo "(no export)"
    fail=1
  fi
}
expect modified.txt 'File Left: a/modified.txt'
expect modified.txt 'File Right: b/modified.txt'
expect modified.txt '0003"two"*0001"2"'
expect added.txt 'File Left: a/added.txt'
expect added.txt '#0003"new"'
expect added.txt '#0004"file"'
expect deleted.txt 'File Right: b/deleted.txt'
expect deleted.txt '0004"gone"#'
if grep -q 'git-blob\|/tmp/' "$out"/*.txt; then
  echo "a temporary name reached an export"; fail=1
fi
[ $fail -eq 0 ] && echo "git difftool: modified, added and deleted files compared with their labels"
exit $fail
