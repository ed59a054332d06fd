#!/usr/bin/env bash
# zwilix -r -q against diff -r -q on two trees of 100,000 files (1% of them
# changed, a few hundred on one side only), on one core and on two, in one
# run: median seconds of RUNS alternating runs each (page cache warm for
# both), their ratio, peak memory and zwilix's memory per pair; then a tree
# of 1,000,000 files walked against itself, its time and peak memory
# against a tree 100 times smaller (bounded: the walk holds a window of
# pairs, not the tree).
#   bench/folders.sh [RUNS]      (default 5)
# Builds the headless program in Release (ZW_BENCH_BUILD, default
# build/bench-release) and writes the trees once under it (folders-*/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=${ZW_BENCH_BUILD:-$root/build/bench-release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target zwilix_cli -j2 >/dev/null
zwilix=$build/export/zwilix
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_trees DIR FILES PER_FOLDER CHANGED ONLY_LEFT ONLY_RIGHT: DIR/a and DIR/b,
# FILES files in folders of PER_FOLDER (two levels), sizes 200 bytes to 8 KB.
make_trees() {
  [ -f "$1/done" ] && return 0
  rm -rf "$1"; mkdir -p "$1"
  python3 - "$@" <<'PY'
import os, random, sys
top, files, per, changed, only_left, only_right = sys.argv[1], *map(int, sys.argv[2:])
rnd = random.Random(7)
line = b"the quick brown fox jumps over the lazy dog %d\n"
changed_set = set(rnd.sample(range(files), changed))
left_set = set(rnd.sample(range(files), only_left))
right_set = set(rnd.sample(sorted(set(range(files)) - left_set), only_right))
for i in range(files):
    rel = "d%03d/e%02d/f%06d.txt" % (i // (per * 10), (i // per) % 10, i)
    body = b"".join(line % (i + k) for k in range(rnd.randint(4, 160)))
    for side in ("a", "b"):
        if (side == "a" and i in right_set) or (side == "b" and i in left_set):
            continue
        path = os.path.join(top, side, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = body
        if side == "b" and i in changed_set:
            data = body.replace(b"lazy", b"busy", 1) if i % 2 else body + b"one more line\n"
        with open(path, "wb") as f:
            f.write(data)
PY
  touch "$1/done"
}

# Prints "seconds peakKB" of a command run in the trees' folder; its output
# goes to $work/out.
measure() {
  local dir=$1; shift
  (cd "$dir" && /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err") || true
  tail -n 1 "$work/time"
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

trees=$build/folders-100k
echo "making the trees (once): $trees"
make_trees "$trees" 100000 100 1000 300 200
pairs=$(find "$trees/a" "$trees/b" -type f -printf '%P\n' | sort -u | wc -l)

# The same answer first, or nothing is worth timing.
(cd "$trees" && diff -rq a b >"$work/diff.out" 2>&1) || true
(cd "$trees" && "$zwilix" -rq a b >"$work/zw.out" 2>&1) || true
if ! cmp -s "$work/diff.out" "$work/zw.out"; then
  echo "zwilix -rq and diff -rq disagree:"; diff "$work/diff.out" "$work/zw.out" | head; exit 1
fi
echo "pairs: $pairs, lines of output: $(wc -l <"$work/zw.out") (identical for both)"
mkdir -p "$work/e1" "$work/e2"
base_kb=$(measure "$work" "$zwilix" -rq e1 e2 | cut -d' ' -f2)

printf '\n%-10s %-12s %9s %9s %8s %9s %10s\n' "cores" "program" "median s" "peak MB" "ratio" "target" "B/pair"
printf '%s\n' "------------------------------------------------------------------------"
for cores in 0 0,1; do
  n=$(( $(tr -cd , <<<"$cores" | wc -c) + 1 ))
  declare -A secs=() peak=() times=()
  # Alternating runs, so that a change in the machine's load meets both.
  for _ in $(seq "$runs"); do
    for prog in diff zwilix; do
      cmd=(diff -rq a b); [ $prog = zwilix ] && cmd=("$zwilix" -rq a b)
      read -r s kb <<<"$(measure "$trees" taskset -c "$cores" "${cmd[@]}")"
      times[$prog]+="$s "; peak[$prog]=$kb
    done
  done
  for prog in diff zwilix; do secs[$prog]=$(tr ' ' '\n' <<<"${times[$prog]}" | grep . | median); done
  ratio=$(echo "scale=2; ${secs[zwilix]} / ${secs[diff]}" | bc)
  target=1.0; [ "$n" -ge 2 ] && target=0.5
  per_pair=$(( (peak[zwilix] - base_kb) * 1024 / pairs ))
  printf '%-10s %-12s %9s %9s %8s %9s %10s\n' "$n" "diff -rq" "${secs[diff]}" "$((peak[diff] / 1024))" "" "" ""
  printf '%-10s %-12s %9s %9s %8s %9s %10s\n' "$n" "zwilix -rq" "${secs[zwilix]}" "$((peak[zwilix] / 1024))" \
    "$ratio" "<= $target" "$per_pair"
done
echo "(B/pair: zwilix's peak above its peak on two empty folders, per pair; target <= 200)"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

# One tree of empty files walked against itself: every pair is read on
# both sides, and the disk holds a million names, not a million blocks.
make_flat() {  # DIR FILES
  [ -f "$1/done" ] && return 0
  rm -rf "$1"; mkdir -p "$1"
  python3 - "$@" <<'PY'
import os, sys
top, files = sys.argv[1], int(sys.argv[2])
for i in range(files):
    folder = os.path.join(top, "a", "d%04d" % (i // 1000))
    if i % 1000 == 0:
        os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, "f%07d" % i), "wb").close()
PY
  touch "$1/done"
}
printf '\n%-28s %10s %9s %9s\n' "walk of one tree twice" "pairs" "seconds" "peak MB"
printf '%s\n' "-------------------------------------------------------------"
for files in 10000 1000000; do
  t=$build/folders-flat-$files
  [ -f "$t/done" ] || echo "making the tree (once): $t"
  make_flat "$t" "$files"
  read -r s kb <<<"$(measure "$t" "$zwilix" -rq a a)"
  printf '%-28s %10s %9s %9s\n' "zwilix -rq a a" "$files" "$s" "$((kb / 1024))"
  [ -s "$work/out" ] && { echo "a tree against itself differs:"; head -3 "$work/out"; exit 1; }
done
echo "(bounded: the peak does not grow with the tree)"
