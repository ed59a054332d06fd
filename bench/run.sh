#!/bin/sh
# Builds the benchmarks in Release and prints the table of times and peak
# memory against `diff --minimal`. Arguments go to zwbench (--full, --keep DIR,
# --zwilix PATH; --export-table [--runs N] for the headless program against
# diff alone; --options-table [--runs N] for aligning under -w, -b and -i).
# ZW_BENCH_BUILD picks the build directory.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZW_BENCH_BUILD:-$root/build/bench-release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=zwbench
# The headless program, when its folder provides it, is timed end to end.
if cmake --build "$build" --target help | grep -q '^zwilix_cli:'; then
  targets="$targets zwilix_cli"
fi
cmake --build "$build" --target $targets -j2 >/dev/null
exec "$build/bench/zwbench" "$@"
