#!/usr/bin/env bash
# An export that does not end normally leaves OUT as it was and no temporary
# behind: ended by a signal while it writes (SIGINT as Ctrl+C sends it,
# SIGTERM, SIGHUP), or stopped by a file size limit (exit code 2 with a
# message). One killed outright leaves a temporary named for OUT, which the
# next export to OUT removes.
#   Interrupted.sh ZWILIX WORK [WRAPPER KEEPER]
# With WRAPPER (tools/wine-test) and KEEPER (keepalive.exe), ZWILIX is
# zwilix.exe under Wine, and only the killed export is checked: Wine passes
# SIGINT on as Ctrl+C to console programs alone, and zwilix.exe is a
# windowed one (the console events are the Windows unit tests' business).
set -uo pipefail
zwilix=$(realpath "$1") work=$2
run=("$zwilix")
[ $# -ge 4 ] && run=("$3" "--keeper=$4" "$zwilix")
# A script's background jobs ignore SIGINT; a program started from a
# terminal does not.
run=(env --default-signal=INT "${run[@]}")

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# Large enough that writing takes a good many milliseconds.
awk 'BEGIN { for (i = 1; i <= 200000; i++) printf "line %d of a file that is long enough to take a while to write\n", i }' >left.txt
awk 'BEGIN { for (i = 1; i <= 200000; i++) if (i % 1000) printf "line %d of a file that is long enough to take a while to write\n", i;
             else printf "changed %d\n", i }' >right.txt
printf 'old\r\n' >out.txt
printf 'neighbour\r\n' >.other.txt.zwilix-partial-1-0  # another target's, with a live owner

status=0
fail() { echo "FAIL: $*"; status=1; }
partials() { compgen -G '.out.txt.zwilix-partial-*'; }
expect_untouched() {  # what: OUT as it was, no temporary of it, the neighbour kept
  [ "$(cat out.txt)" = $'old\r' ] || fail "$1: out.txt changed"
  [ -z "$(partials)" ] || fail "$1: left behind: $(partials)"
  [ -f .other.txt.zwilix-partial-1-0 ] || fail "$1: another target's temporary was removed"
}

# interrupt SIGNAL: starts the export, stops it once its temporary exists,
# sends the signal and lets it go on; code is then its exit code. An export
# that ended before it could be caught writing is run again.
interrupt() {
  local signal=$1 pid tries
  for tries in 1 2 3; do
    printf 'old\r\n' >out.txt
    "${run[@]}" --export out.txt left.txt right.txt 2>/dev/null &
    pid=$!
    until [ -n "$(partials)" ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
    if kill -STOP "$pid" 2>/dev/null && [ -n "$(partials)" ]; then
      kill "-$signal" "$pid"
      kill -CONT "$pid"
      wait "$pid"
      code=$?
      return
    fi
    kill -CONT "$pid" 2>/dev/null
    wait "$pid"
  done
  code="never caught writing"
}

signals=(INT TERM HUP)
[ $# -ge 4 ] && signals=()
for signal in "${signals[@]}"; do
  interrupt "$signal"
  echo "SIG$signal while writing: exit $code"
  [ "$code" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal did not end the export ($code)"
  expect_untouched "SIG$signal"
done

interrupt KILL
echo "SIGKILL while writing: exit $code"
left=$(partials)
[ "$(cat out.txt)" = $'old\r' ] || fail "SIGKILL: out.txt changed"
[[ $left =~ ^\.out\.txt\.zwilix-partial-[0-9]+-[0-9]+$ ]] || fail "SIGKILL: expected one named temporary, found: $left"
"${run[@]}" --export out.txt left.txt right.txt
code=$?
echo "the next export: exit $code"
[ $code = 1 ] || fail "the export after SIGKILL: exit code $code"
[ -z "$(partials)" ] || fail "the export after SIGKILL left: $(partials)"
head -c 14 out.txt | grep -q '^ZWLX Export - ' || fail "the export after SIGKILL did not write out.txt"
[ -f .other.txt.zwilix-partial-1-0 ] || fail "the export after SIGKILL removed another target's temporary"

if [ $# -lt 4 ]; then
  printf 'old\r\n' >out.txt
  err=$( (ulimit -f 100 && exec "${run[@]}" --export out.txt left.txt right.txt) 2>&1 >/dev/null)
  code=$?
  echo "beyond the file size limit: exit $code: $err"
  [ $code = 2 ] || fail "file size limit: exit code $code"
  [[ $err == *"out.txt\" kann nicht geschrieben werden. "*"File too large"* ]] || fail "file size limit: message: $err"
  expect_untouched "file size limit"
fi

[ $status = 0 ] && echo "all passed"
exit $status
