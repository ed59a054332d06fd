# Shared by the benchmarks that run Windows programs under Wine in a real X
# window (bench/wine-start.sh, wine-scroll.sh, wine-merge.sh, wine-tabs.sh). Source it after
# tools/lib/common.sh; it defines functions only.

# zw_bench_pairs — prints the folder of the export table's file pairs (10,
# 100,000 and 1,000,000 lines), which zwbench makes the first time.
zw_bench_pairs() {
  local build=${ZW_BENCH_BUILD:-$ZW_ROOT/build/bench-release}
  local pairs=$build/wine-pairs
  if [ ! -f "$pairs/1000000-1-right.txt" ] || [ ! -f "$pairs/10-1-right.txt" ]; then
    cmake -S "$ZW_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target zwbench -j2 >/dev/null
    "$build/bench/zwbench" --pairs-only --keep "$pairs" >/dev/null
  fi
  echo "$pairs"
}

# zw_bench_start DISPLAY PREFIX — the X server on DISPLAY (an Xvfb started
# there unless one runs) and the Wine prefix PREFIX, the benchmark's own, so
# that stopping Wine at the end stops nothing of anybody else's. Sets
# zw_bench_work, a scratch folder. Call `trap zw_bench_stop EXIT` first.
zw_bench_start() {
  export DISPLAY=$1
  if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    zw_bench_xvfb_pid=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  export ZW_WINE_RUN_PREFIX=$2
  zw_wine_env run
  zw_ensure_prefix run
  zw_bench_wine=1
  zw_bench_work=$(mktemp -d)
  # Wine's own start (its server and services) is not the program's: keep it
  # running between the rounds, as on a desktop where Wine is in use.
  "$ZW_WINE" cmd.exe /c exit >/dev/null 2>&1 || true
}

# zw_bench_stop — ends what zw_bench_start started, and only that.
zw_bench_stop() {
  [ -n "${zw_bench_wine:-}" ] && { "$ZW_WINESERVER" -k >/dev/null 2>&1 || true; }
  [ -n "${zw_bench_xvfb_pid:-}" ] && { kill "$zw_bench_xvfb_pid" 2>/dev/null || true; }
  [ -n "${zw_bench_work:-}" ] && rm -rf "$zw_bench_work"
  return 0
}

# zw_median — the median of the numbers on standard input, one a line.
zw_median() { sort -g | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

# zw_bench_options DISPLAY PROGRAM ARGS... — the options every window
# benchmark takes (--runs N, --display :NNN, --exe DIR), DISPLAY being the
# default display; sets runs, display and exe, the full path of
# DIR/bench/PROGRAM.exe, or says how to build it and exits.
zw_bench_options() {
  local dir=$ZW_ROOT/build/windows program=$2
  runs=3 display=$1
  shift 2
  while [ $# -gt 0 ]; do
    case $1 in
      --runs) runs=$2; shift 2 ;;
      --display) display=$2; shift 2 ;;
      --exe) dir=$2; shift 2 ;;
      *) echo "usage: $0 [--runs N] [--display :NNN] [--exe DIR]" >&2; exit 2 ;;
    esac
  done
  exe=$dir/bench/$program.exe
  [ -f "$exe" ] || { echo "no $exe (cmake --build $dir --target $program, or --exe DIR)" >&2; exit 1; }
  exe=$(realpath "$exe")
}
