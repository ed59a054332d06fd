#!/usr/bin/env bash
# A write that fails says why, in the system's words, and leaves OUT as it
# was: the export and `-u --output` onto a full file system (a small tmpfs,
# mounted in a mount namespace of its own), and into a folder that is not
# there.
#   FullDisk.sh ZWILIX
# Exits 77 (skipped) where no mount namespace may be made.
set -uo pipefail
zwilix=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

awk 'BEGIN { for (i = 1; i <= 20000; i++) printf "line %d of the left file\n", i }' >left.txt
awk 'BEGIN { for (i = 1; i <= 20000; i++) printf "line %d of the %s file\n", i, i % 7 ? "left" : "right" }' >right.txt

status=0
fail() { echo "FAIL: $*"; status=1; }
full=$(cd /tmp && LC_ALL=C perl -e '$! = 28; print "$!"')       # ENOSPC as strerror words it
missing=$(cd /tmp && LC_ALL=C perl -e '$! = 2; print "$!"')     # ENOENT

# expect WHAT CODE ERR PATTERN
expect() {
  [ "$2" = 2 ] || fail "$1: exit code $2, not 2"
  [[ $3 == $4 ]] || fail "$1: message '$3'"
}

if ! unshare -r -m true 2>/dev/null; then
  echo "no mount namespace here: skipped"
  exit 77
fi
mkdir disk
unshare -r -m bash -c '
  mount -t tmpfs -o size=64k zwilix-full disk || exit 77
  printf "old\r\n" >disk/out.txt
  head -c 40000 /dev/zero >disk/filler
  "$1" --export disk/out.txt left.txt right.txt 2>export.err; echo $? >export.code
  "$1" -u --output disk/out.txt left.txt right.txt 2>unified.err; echo $? >unified.code
  cat disk/out.txt >out.after
  ls -a disk >listing
' _ "$zwilix"
[ $? = 77 ] && { echo "tmpfs cannot be mounted here: skipped"; exit 77; }
for what in export unified; do
  expect "$what onto a full disk" "$(cat $what.code)" "$(cat $what.err)" \
    "*\"disk/out.txt\" kann nicht geschrieben werden. $full*"
done
[ "$(cat out.after)" = $'old\r' ] || fail "a full disk changed out.txt"
[ "$(tr '\n' ' ' <listing)" = ". .. filler out.txt " ] || fail "a full disk left: $(tr '\n' ' ' <listing)"

for switch in --export "-u --output"; do
  err=$("$zwilix" $switch gone/out.txt left.txt right.txt 2>&1); code=$?
  expect "$switch into a folder that is not there" $code "$err" "*\"gone/out.txt\"*$missing*"
done
[ ! -e gone ] || fail "the missing folder was made"

[ $status = 0 ] && echo "full disk and missing folder: the system's reasons, nothing changed"
exit $status
