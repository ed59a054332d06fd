#!/usr/bin/env bash
# zwilix --merge against git merge-file -p, byte for byte with its exit code
# (git's is the number of conflicts, ours 1 with that number on standard
# error), in the merge, diff3 and zdiff3 styles, on a table of cases:
# one-sided, alike, adjacent and overlapping changes, changes at the start
# and the end, an empty BASE, all deleted, CR LF files, files without a last
# line end, UTF-8 with a mark, and the same cases in UTF-16 (which git does
# not merge: its result on the UTF-8 files is converted). Then -b, -w and -Z
# against git merge's -X options, git's merge driver, -L labels,
# --marker-size, -o OUT (also over LOCAL), and bad command lines.
#   MergeGit.sh ZWILIX [WRAPPER KEEPER]
# With WRAPPER (tools/wine-test) and KEEPER (keepalive.exe), ZWILIX is
# zwilix.exe under Wine, whose services the keeper starts once for all runs.
set -uo pipefail
zwilix=$(realpath "$1")
run=("$zwilix")
[ $# -ge 3 ] && run=("$(realpath "$2")" "--keeper=$(realpath "$3")" "$zwilix")
# zw ARGS...: the program, standard output and error as the caller
# redirects them. Under a loaded Wine a start can fail before the program
# runs (an exit code and nothing said); the program itself never ends so
# without a word on standard error, and such a start is tried again.
zw() {
  local code tries=0
  while :; do
    "${run[@]}" "$@" 2> "$work/zw.err"
    code=$?
    # Natively, once the program has run (it said why it ended) or after
    # three starts: as it ended.
    if [ ${#run[@]} -eq 1 ] || [ $code -eq 0 ] || [ -s "$work/zw.err" ] || [ $((tries += 1)) -ge 3 ]; then
      break
    fi
  done
  cat "$work/zw.err" >&2
  return $code
}
work=$(mktemp -d)
trap '[ -n "${ZW_KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work" || exit 1

fail=0
bad() { echo "FAIL: $*"; fail=1; }

# compare NAME ARGS...: ours and git's on l b r (relative names, which
# both programs print alike on the markers).
compare() {
  local name=$1
  shift
  zw --merge "$@" l b r > ours 2> ours.err
  local code=$?
  git merge-file -p "$@" l b r > theirs 2> /dev/null
  local conflicts=$?
  local want=0
  [ $conflicts -gt 0 ] && want=1
  [ $code -eq $want ] || bad "$name $*: exit code $code, git found $conflicts conflicts"
  if [ $conflicts -gt 0 ]; then
    local noun=conflicts
    [ $conflicts -eq 1 ] && noun=conflict
    grep -q "^zwilix: $conflicts $noun" ours.err || bad "$name $*: standard error says '$(cat ours.err)', not $conflicts"
  fi
  cmp -s ours theirs || { bad "$name $*: the merge differs from git's"; diff <(od -c theirs) <(od -c ours) | head -20; }
}

# Each case: a name, then BASE, LOCAL and REMOTE as printf formats.
cases=(
  one-sided     'a\nb\nc\nd\ne\nf\ng\n'   'a\nB\nc\nd\ne\nf\ng\n'   'a\nb\nc\nd\ne\nF\ng\n'
  alike         'a\nb\nc\nd\n'            'a\nX\nc\nd\n'            'a\nX\nc\nd\n'
  adjacent      'a\nb\nc\nd\ne\n'         'a\nB\nc\nd\ne\n'         'a\nb\nC\nd\ne\n'
  overlapping   'a\nb\nc\nd\ne\nf\ng\n'   'a\nB\nC\nD\ne\nf\ng\n'   'a\nb\nc\nX\nY\nf\ng\n'
  refined       'a\nb\nc\nd\ne\nf\ng\n'   'a\nP\nsame\nQ\ne\nf\ng\n' 'a\nR\nsame\nS\ne\nf\ng\n'
  joined        'a\nb\n{\n}\n;\n(\nc\nd\n' 'a\nB\n{\n}\n;\n(\nC\nd\n' 'a\nX\n{\n}\n;\n(\nY\nd\n'
  apart         'a\nb\nk\nl\nm\nn\nc\nd\n' 'a\nB\nk\nl\nm\nn\nC\nd\n' 'a\nX\nk\nl\nm\nn\nY\nd\n'
  at-start      'a\nb\nc\n'               'X\na\nb\nc\n'            'Y\na\nb\nc\n'
  at-end        'a\nb\nc\n'               'a\nb\nc\nX\n'            'a\nb\nc\nY\n'
  empty-base    ''                        'a\nb\n'                  'a\nc\n'
  all-deleted   'a\nb\nc\n'               ''                        'a\nb\nc\n'
  deleted-vs-changed 'a\nb\nc\n'          ''                        'a\nB\nc\n'
  crlf          'a\r\nb\r\nc\r\nd\r\n'    'a\r\nB\r\nc\r\nd\r\n'    'a\r\nX\r\nc\r\nd\r\n'
  crlf-local-only 'a\nb\nc\nd\n'          'a\r\nB\r\nc\r\nd\r\n'    'a\nX\nc\nd\n'
  crlf-base-lf  'a\nb\nc\nd\n'            'a\r\nB\r\nc\r\nd\r\n'    'a\r\nX\r\nc\r\nd\r\n'
  crlf-empty-base ''                       'a\r\nb\r\n'              'a\r\nc\r\n'
  crlf-remote-lf 'a\r\nb\r\nc\r\n'          'a\r\nB\r\nc\r\n'          'a\nX\nc\n'
  crlf-last-no-end 'a\r\nb\r\nc'          'a\r\nb\r\nC'             'a\r\nb\r\nX'
  no-final-end  'a\nb\nc'                 'a\nb\nC'                 'a\nb\nX'
  final-end-removed 'a\nb\nc\n'           'a\nb\nc'                 'a\nB\nc\n'
  final-end-both 'a\nb\nc\n'              'a\nb\nc'                 'a\nb\nc\nd'
  utf8-mark     '\xef\xbb\xbfa\nb\nc\nd\n' '\xef\xbb\xbfa\nB\nc\nd\n' '\xef\xbb\xbfa\nX\nc\nd\n'
  utf8-mark-clean '\xef\xbb\xbfa\nb\nc\nd\n' '\xef\xbb\xbfA\nb\nc\nd\n' '\xef\xbb\xbfa\nb\nc\nD\n'
  utf8-text     'Grü\nß\nç\n'             'Grü\nSS\nç\n'            'Grü\nẞ\nç\n'
)
for ((k = 0; k < ${#cases[@]}; k += 4)); do
  name=${cases[k]}
  printf "${cases[k + 1]}" > b
  printf "${cases[k + 2]}" > l
  printf "${cases[k + 3]}" > r
  for style in '' --diff3 --zdiff3; do
    compare "$name" $style
  done
  for favor in --ours --theirs --union; do
    compare "$name" $favor
  done
  # The same in UTF-16 with its mark: the mark is the file's, not its first
  # line's, so the result is the mark and git's merge of the unmarked text
  # (git merges no UTF-16 file), converted.
  for f in b l r; do
    sed '1s/^\xef\xbb\xbf//' "$f" > "$f.8"
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$f.8"; } > "$f.16" || bad "$name: iconv"
  done
  for style in '' --diff3; do
    zw --merge $style -L l -L b -L r l.16 b.16 r.16 > ours 2> /dev/null
    code=$?
    git merge-file -p $style -L l -L b -L r l.8 b.8 r.8 > theirs.8 2> /dev/null
    conflicts=$?
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE theirs.8; } > theirs
    [ $code -eq $((conflicts > 0)) ] || bad "$name UTF-16 $style: exit code $code, git found $conflicts conflicts"
    cmp -s ours theirs || { bad "$name UTF-16 $style: the merge differs from git's"; diff <(od -c theirs) <(od -c ours) | head -10; }
  done
done

# The whitespace switches against git merge's -X options, which hand git's
# merge the same switches: a scratch repository whose branch "theirs" holds
# REMOTE, merged into LOCAL on the current branch.
xmerge() {  # NAME OUR-SWITCH GIT-OPTION BASE LOCAL REMOTE
  local name=$1 ours=$2 x=$3
  rm -rf repo && git init -q repo && (
    cd repo && git config user.email t@example.org && git config user.name t &&
    printf "$4" > f && git add f && git commit -qm base && git checkout -qb theirs &&
    printf "$6" > f && git commit -qam theirs && git checkout -q - &&
    printf "$5" > f && git commit -qam local && git merge -q "-X$x" theirs -m merged > /dev/null 2>&1
  )
  local gitCode=$?
  printf "$4" > b; printf "$5" > l; printf "$6" > r
  zw --merge "$ours" -L HEAD -L base -L theirs l b r > ours 2> /dev/null
  local code=$?
  [ $code -eq $((gitCode > 0)) ] || bad "$name $ours: exit code $code, git merge's $gitCode"
  cmp -s ours repo/f || { bad "$name $ours: the merge differs from git merge -X$x"; diff repo/f ours | head -10; }
}
for sw in "-b ignore-space-change" "-w ignore-all-space" "-Z ignore-space-at-eol"; do
  set -- $sw
  xmerge local-spaces "$1" "$2" 'a\n  b\nc\nd\ne\nf\n' 'a\n  b  \nc\nd\ne\nf\n' 'a\n  b\nc\nd\ne\nF\n'
  xmerge spaces-vs-change "$1" "$2" 'a\nb x\nc\n' 'a\nb x \nc\n' 'a\nB y\nc\n'
  xmerge alike-but-spaces "$1" "$2" 'a\nb\nc\nd\n' 'a\nx y \nc\nd\n' 'a\nx y\nc\nd\n'
  xmerge crlf-one-line "$1" "$2" 'a\nb\nc\nd\ne\n' 'a\r\nb\nc\nd\ne\n' 'a\nb\nc\nD\ne\n'
  xmerge conflict "$1" "$2" 'a\nb\nc\n' 'a\nx  y\nc\n' 'a\nz\nc\n'
done

# As git's merge driver: a conflicted merge leaves git's own markers, a clean
# one git's own result, and git sees which by the exit code.
driver() {  # NAME BASE LOCAL REMOTE
  local name=$1 want
  for kind in plain zw; do
    rm -rf "repo-$kind" && git init -q "repo-$kind" && (
      cd "repo-$kind" && git config user.email t@example.org && git config user.name t &&
      if [ $kind = zw ]; then
        printf '* merge=zw\n' > .git/info/attributes
        git config merge.zw.driver "$(printf '%q ' "${run[@]}") --merge --marker-size %L -L HEAD -L base -L theirs -o %A %A %O %B"
      fi
      printf "$2" > f && git add f && git commit -qm base && git checkout -qb theirs &&
      printf "$4" > f && git commit -qam theirs && git checkout -q - &&
      printf "$3" > f && git commit -qam local && git merge -q theirs -m merged > /dev/null 2>&1
      echo $? > ../code-$kind
    )
  done
  [ "$(cat code-zw)" = "$(cat code-plain)" ] || bad "driver $name: git merge ended with $(cat code-zw), not $(cat code-plain)"
  cmp -s repo-zw/f repo-plain/f || { bad "driver $name: the merged file is not git's"; diff repo-plain/f repo-zw/f | head; }
}
driver clean 'a\nb\nc\nd\ne\n' 'a\nB\nc\nd\ne\n' 'a\nb\nc\nd\nE\n'
driver conflicted 'a\nb\nc\n' 'a\nL\nc\n' 'a\nR\nc\n'

# Labels, the marker size, and an output file.
printf 'a\nb\nc\n' > b; printf 'a\nL\nc\n' > l; printf 'a\nR\nc\n' > r
compare labels -L ours -L 'the base' -L theirs --diff3
compare marker-size --marker-size 10 --zdiff3
compare two-labels -L ours -L base
zw --merge -o out l b r 2> /dev/null
[ $? -eq 1 ] || bad "-o: exit code not 1"
git merge-file -p l b r > theirs
cmp -s out theirs || bad "-o: out is not the merge"
cp l l.before
zw --merge -L l -L b -L r -o l l b r 2> /dev/null
[ $? -eq 1 ] || bad "-o LOCAL: exit code not 1"
cp l.before l2
git merge-file -L l -L b -L r l2 b r
cmp -s l l2 || bad "-o LOCAL: LOCAL is not git's merge into it"

# Trouble: exit code 2, a message, OUT untouched.
printf 'kept\n' > out
cp l.before l
printf 'a\0b\n' > bin
for args in "l b missing" "l bin r" "l b r extra" "l b"; do
  zw --merge -o out $args > /dev/null 2> err
  code=$?
  [ $code -eq 2 ] || bad "--merge $args: exit code $code, not 2"
  [ -s err ] || bad "--merge $args: no message"
  [ "$(cat out)" = kept ] || bad "--merge $args: out changed"
done
zw --diff3 l b > /dev/null 2>&1
[ $? -eq 2 ] || bad "--diff3 without --merge: not refused"

[ $fail -eq 0 ] && echo "merge: $((${#cases[@]} / 4)) cases in three styles and UTF-16 as git merge-file merges them"
exit $fail
