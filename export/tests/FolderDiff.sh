#!/usr/bin/env bash
# zwilix -q / -r -q / -r -u on generated trees against GNU diff run with the
# same switches: standard output byte for byte, the exit code, and the
# messages on standard error ("diff:" read as "zwilix:"); GNU patch -p1
# turning a copy of the left tree into the right one; and the filter
# patterns against git's own reading of a .gitignore.
#   FolderDiff.sh ZWILIX                      the native program
#   FolderDiff.sh ZWILIX.EXE WINE-TEST KEEPER  zwilix.exe under Wine: names
#     that are not UTF-8, links and unreadable files are left out there
set -uo pipefail
export LC_ALL=C TZ=UTC
zwilix=$(realpath "$1")
runner=()
native=1
if [ $# -ge 3 ]; then
  runner=("$2" "--keeper=$3"); native=0
  # Wine reads the system's names in the locale's encoding.
  export LC_ALL=C.UTF-8
fi
# Windows keeps times to 100 ns: diff's are cut to that there.
cut_times() { if [ $native = 1 ]; then cat; else sed -E 's/(\t[0-9-]+ [0-9:]+\.[0-9]{7})[0-9]{2} /\100 /'; fi; }
# Scratch space that an unprivileged user can enter: unreadable files stay
# unreadable only to one.
work=$(mktemp -d /tmp/zw-folders.XXXXXX)
chmod 755 "$work"
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

as_user=()
if [ $native = 1 ] && [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi

put() { mkdir -p "$(dirname "$1")"; printf "$2" > "$1"; }

# The trees: nested folders, empty ones, a file against a folder, names in
# UTF-8 and in bytes that are not, files without a last line end, binary
# files, links inside and out, a link to itself and one up the tree, and an
# unreadable file.
make_trees() {
  put a/same.txt 'one\ntwo\n';              put b/same.txt 'one\ntwo\n'
  put a/dir/nested/deep/x.c 'int a;\nint b;\n'; put b/dir/nested/deep/x.c 'int a;\nint c;\n'
  put a/dir/nested/only-left.txt 'left\n'
  put b/dir/right-dir/inner/f.txt 'right\n'
  put a/dir/eol.txt 'no end'; put b/dir/eol.txt 'no end\n'
  put a/dir/crlf.txt 'a\r\nb\r\n'; put b/dir/crlf.txt 'a\r\nB\r\n'
  put a/space.txt 'x  y\n';  put b/space.txt 'x y\n'
  mkdir -p a/empty b/empty a/empty-left
  put a/clash 'file\n';  put b/clash/in.txt 'in a folder\n'
  : > a/emptyfile; mkdir -p b/emptyfile
  put 'a/café.txt' 'crème\n'; put 'b/café.txt' 'brûlée\n'
  put 'a/sp ace.txt' 'a\n'; put 'b/sp ace.txt' 'b\n'
  printf 'a\0b' > a/bin.dat; printf 'a\0c' > b/bin.dat
  [ $native = 1 ] || return 0
  put $'a/bad\xff.txt' 'one\n'; put $'b/bad\xff.txt' 'two\n'
  put $'a/only\xe9' 'latin-1 name\n'
  ln -s same.txt a/lin; ln -s same.txt b/lin
  ln -s /etc/passwd a/lout; ln -s /etc/hostname b/lout
  ln -s loop a/loop; ln -s loop b/loop
  ln -s .. a/dir/up; ln -s .. b/dir/up
  ln -s same.txt a/linkfile; put b/linkfile 'one\ntwo\n'
  ln -s nowhere a/onlylink
  put a/secret 'hidden\n'; put b/secret 'hidden\n'; chmod 000 a/secret
  chmod -R a+rX a b; chmod 000 a/secret
}
mkdir trees && (cd trees && make_trees)

# check NAME SWITCHES...: both programs on $in/a and $in/b.
in=trees
check() {
  local name=$1; shift
  (cd $in && "${as_user[@]}" diff "$@" a b 2> ../d.err | cut_times > ../d.out; exit "${PIPESTATUS[0]}"); local dc=$?
  (cd $in && "${as_user[@]}" "${runner[@]}" "$zwilix" "$@" a b > ../z.out 2> ../z.err); local zc=$?
  cmp -s d.out z.out || { fail "$name: output differs"; diff d.out z.out | head -20; }
  [ "$dc" = "$zc" ] || fail "$name: exit code $zc, diff's $dc"
  sed 's/^diff: /zwilix: /' d.err | cmp -s - z.err || { fail "$name: messages differ"; diff <(sed 's/^diff: /zwilix: /' d.err) z.err; }
}

# Links are compared as links: diff does so with --no-dereference. A link on
# one side only is just there under -N (diff fails to read it), so those
# runs leave it out, which also puts a pattern on diff's "diff" line.
check "-rq" -rq --no-dereference
check "-r -q" -r -q --no-dereference
check "-q (top level)" -q --no-dereference
check "-rqN" -rqN --no-dereference -x onlylink
check "-rq -w" -rq -w --no-dereference
check "-ruN" -ruN --no-dereference -x onlylink
check "-ru" -ru --no-dereference
check "-r -u -N -U 1" -r -u -N -U 1 --no-dereference --exclude=onlylink
check "-ruN -x *.c" -ruN --no-dereference -x '*.c' -x onlylink
check "-rq --exclude=nested" -rq --no-dereference --exclude=nested
check "-rq -x clash -x dir" -rq --no-dereference -x clash -x dir
printf 'dir\n*.txt\n' > trees/patterns
check "-rq --exclude-from" -rq --no-dereference --exclude-from=patterns
check "-rq -X" -rq --no-dereference -X patterns
[ $native = 0 ] || [ -s z.err ] || fail "the unreadable file was read"
# Where standard output and error meet, both keep diff's order; output that
# cannot be written ends the run with 2.
if [ $native = 1 ]; then
  (cd trees && "${as_user[@]}" diff -rq --no-dereference a b > ../d.both 2>&1)
  (cd trees && "${as_user[@]}" "$zwilix" -rq a b 2>&1 | sed 's/^zwilix: /diff: /' > ../z.both)
  cmp -s d.both z.both || { fail "-rq 2>&1: the order of output and messages"; diff d.both z.both | head; }
  (cd trees && "$zwilix" -rq a b > /dev/full 2> /dev/null); code=$?
  [ $code = 2 ] || fail "-rq into a full disk: exit code $code"
fi

# The folder report: a line per pair with its status, the same less its
# identical pairs with --hide-identical.
mkdir -m 777 reports
report() { (cd trees && "${as_user[@]}" "${runner[@]}" "$zwilix" "$@" a b > /dev/null 2>&1; echo $? > ../r.code); }
report --export ../reports/report.txt
mv reports/report.txt .
expected_code=1; [ $native = 1 ] && expected_code=2  # the unreadable file
[ "$(cat r.code)" = $expected_code ] || fail "report: exit code $(cat r.code)"
[ "$(head -n 4 report.txt)" = "$(printf 'Zwilix folder comparison\nLeft: a\nRight: b\n')" ] || fail "report: header"
for line in $'different\tdir/nested/deep/x.c' $'only left\tdir/nested/only-left.txt' $'only right\tdir/right-dir/' \
            $'identical\tsame.txt' $'file against folder\tclash' $'folders\tdir/' $'only left\tempty-left/' \
            $'different\tbin.dat' $'different\tsp ace.txt'; do
  grep -qxF "$line" report.txt || fail "report: no line '$line'"
done
if [ $native = 1 ]; then
  for line in $'identical\tlin' $'different\tlout' $'identical\tloop' $'link against file\tlinkfile'; do
    grep -qxF "$line" report.txt || fail "report: no line '$line'"
  done
  grep -q $'^unreadable\tsecret\t.*Permission denied$' report.txt || fail "report: the unreadable file"
fi
report --hide-identical --export ../reports/hidden.txt
mv reports/hidden.txt .
diff <(grep -v $'^identical\t' report.txt) hidden.txt > /dev/null || fail "report: --hide-identical"
kinds='(file|folder|link|special file)'
odd=$(tail -n +5 report.txt | grep -avE "^(identical|identical under the switches|different|only left|only right|folders|$kinds against $kinds|unreadable)"$'\t')
[ -z "$odd" ] || fail "report: lines of no status: $odd"

# Identical trees: nothing printed, exit code 0.
(cd trees && cp -a b b2 && diff -rq --no-dereference b b2 > ../d.out; echo $? > ../d.code
 "${runner[@]}" "$zwilix" -rq b b2 > ../z.out; echo $? > ../z.code)
cmp -s d.out z.out && cmp -s d.code z.code && [ "$(cat z.code)" = 0 ] || fail "identical trees"

# Folders side by side and (natively) nested deeper than the walk keeps
# folders open at once, where it reaches their files by their paths; and
# folders that cannot be listed or searched.
mkdir many && (cd many &&
  for i in $(seq 300); do put a/w$i/f "${i}0\n"; put b/w$i/f "$i$((i % 5 ? 0 : 1))\n"; done
  [ $native = 1 ] || exit 0
  d=a/n; e=b/n
  for i in $(seq 200); do mkdir -p $d $e; echo ${i}0 > $d/f; echo $i$((i % 7 ? 0 : 1)) > $e/f; d=$d/n; e=$e/n; done
  put a/locked/f 'x\n'; put b/locked/f 'x\n'; put a/blind/f 'x\n'; put b/blind/f 'y\n'
  chmod -R a+rX a b; chmod 000 a/locked; chmod 444 a/blind)
in=many
check "many folders -rq" -rq
check "many folders -ruN" -ruN
in=trees

# Files the size of a first read, and either side of it: the same, the last
# byte or the first apart, one the other's beginning; empty files.
mkdir sizes && (cd sizes && mkdir a b
  for n in 0 1 131071 131072 131073 300001; do
    head -c $n /dev/zero | tr '\0' x > a/same$n; cp a/same$n b/same$n
    [ $n = 0 ] && continue
    for f in last first longer; do cp a/same$n a/$f$n; cp a/same$n b/$f$n; done
    printf y | dd of=b/last$n bs=1 seek=$((n - 1)) conv=notrunc status=none
    printf y | dd of=b/first$n bs=1 conv=notrunc status=none
    printf x >> b/longer$n
  done)
in=sizes
check "sizes -rq" -rq
in=trees

# patch -p1 turns a copy of the left tree into the right one (trees patch
# can make: files, folders, names of any bytes, one-sided files).
mkdir p && (cd p &&
  put l/keep.txt 'k\n'; put r/keep.txt 'k\n'
  put l/sub/deep/x.txt '1\n2\n3\n'; put r/sub/deep/x.txt '1\n2\nthree\n'
  put l/sub/gone.txt 'bye\n'; mkdir -p r/sub
  put r/new/dir/added.txt 'hello\n'
  put 'l/café.txt' 'a\n'; put 'r/café.txt' 'b\n'
  put l/noend.txt 'no end'; put r/noend.txt 'no end\n'
  [ $native = 0 ] || { put $'l/x\xff.txt' 'no end'; put $'r/x\xff.txt' 'end\n'; }
  put l/crlf.txt 'a\r\nb\r\n'; put r/crlf.txt 'a\r\nc\r\n')
(cd p && "${runner[@]}" "$zwilix" -ruN l r > ../p.patch; echo $? > ../p.code)
[ "$(cat p.code)" = 1 ] || fail "patch round trip: exit code $(cat p.code)"
(cd p && diff -ruN l r | cut_times > ../pd.patch)
cmp -s p.patch pd.patch || { fail "patch round trip: patch differs from diff's"; diff pd.patch p.patch | head; }
(cd p && cp -a l copy && cd copy && patch -p1 -s -E < ../../p.patch) || fail "patch did not apply"
diff -r p/copy p/r > /dev/null || fail "patch round trip: the copy is not the right tree"

# Filters: the files a .gitignore leaves in a tree, as git lists them, are
# the files of the folder report of the tree against an empty one (-N).
mkdir -p f/t f/empty && (cd f/t && git init -q &&
  for x in a.obj b.c build/x.c src/build/y.c src/build.c node_modules/m.js web/node_modules/n.js \
           doc/i.html doc/sub/j.html top.txt sub/top.txt keep.log other.log 'sp ace'; do put "$x" 'x\n'; done)
patterns=('*.obj' 'build/' '**/node_modules' 'doc/*.html' '/top.txt' '*.log\n!keep.log' 'src/**' '[ab].*' 'sub/' '?op.txt')
for p in "${patterns[@]}"; do
  printf "$p\n" > f/t/.gitignore
  expected=$(cd f/t && git ls-files --others --exclude-standard | grep -v '^\.gitignore$' | sort)
  (cd f && "${runner[@]}" "$zwilix" --gitignore -N --export report.txt t empty > /dev/null 2>&1)
  got=$(tail -n +5 f/report.txt | grep '^different' | cut -f2 | grep -v '^\.git/' | grep -v '^\.gitignore$' | sort)
  [ "$expected" = "$got" ] || { fail "pattern '$p'"; diff <(echo "$expected") <(echo "$got"); }
done

if [ $fails -gt 0 ]; then echo "$fails failed"; exit 1; fi
echo "folder comparisons agree with diff, patch and git"
