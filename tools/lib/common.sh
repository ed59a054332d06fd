# Shared helpers of the tools/ scripts. Source it; it defines functions only.

ZW_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ZW_WINE=/usr/lib/wine/wine64
ZW_WINESERVER=/usr/lib/wine/wineserver

zw_say() { printf 'zwilix: %s\n' "$*" >&2; }

# zw_wine_env test|run [debugger] — the quiet Wine environment of one of the
# two prefixes. "test" uses Wine's null graphics driver (no X server needed);
# "run" draws in the current X display. A program that crashes ends at once
# with the crash's code: Wine's debugger, which would start and wait for
# someone to attach (a test would hang to its timeout), is kept off unless
# "debugger" asks for it (a user's own run, which shows what crashed).
zw_wine_env() {
  local kind=$1
  if [ "$kind" = test ]; then
    export WINEPREFIX=${ZW_WINE_TEST_PREFIX:-$ZW_ROOT/build/wine-test}
  else
    export WINEPREFIX=${ZW_WINE_RUN_PREFIX:-$ZW_ROOT/build/wine-run}
  fi
  export WINEDEBUG=${ZW_WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [ "${2:-}" = debugger ] || WINEDLLOVERRIDES+=";winedbg.exe=d"
  export WINEARCH=win64
}

# zw_ensure_prefix test|run — creates the prefix once; later calls cost nothing.
zw_ensure_prefix() {
  local kind=$1
  [ -f "$WINEPREFIX/.zwilix-ready-2" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/.zwilix-ready-2" ] && exit 0
    zw_say "preparing the Wine prefix $WINEPREFIX (once, about 10 s)"
    mkdir -p "$WINEPREFIX"
    local log="$WINEPREFIX/../$(basename "$WINEPREFIX").setup.log"
    env -u DISPLAY "$ZW_WINE" wineboot -i >"$log" 2>&1 </dev/null 9>&- || { zw_say "wineboot failed, see $log"; exit 1; }
    # The lists draw in Courier New; where it is missing, the metric-compatible
    # Liberation Mono stands in, so columns line up as on Windows.
    env -u DISPLAY "$ZW_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "Courier New" /d "Liberation Mono" /f >>"$log" 2>&1 </dev/null 9>&-
    if [ "$kind" = test ]; then
      env -u DISPLAY "$ZW_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$log" 2>&1 </dev/null 9>&-
    fi
    "$ZW_WINESERVER" -k >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.zwilix-ready-2"
  ) 9>"$WINEPREFIX.lock"
}

# zw_build_program — builds zwilix.exe and its language libraries in
# build/windows and nothing else, showing the build's own progress lines. Configures the tree only the first time: after
# that the build re-runs CMake by itself whenever a CMakeLists changes, and a
# start of the program does not wait for a configure step that changes nothing.
zw_build_program() {
  local build=$ZW_ROOT/build/windows
  if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
    zw_say "configuring $build (once, about 10 s)"
    mkdir -p "$build"
    cmake --preset windows -S "$ZW_ROOT" >"$build/configure.log" 2>&1 ||
      { cat "$build/configure.log" >&2; zw_say "configuring failed"; return 1; }
  fi
  [ -f "$build/app/zwilix.exe" ] || zw_say "building zwilix.exe and its language libraries (the first time takes a few minutes)"
  cmake --build "$build" --target zwilix lang 2>&1 | sed -u '/^ninja: no work to do\.$/d'
  return "${PIPESTATUS[0]}"
}

# zw_start_keeper EXE — one long-lived Wine process whose output goes to a
# file, so that Wine's background services do not inherit (and hold open) the
# output pipes of the programs started after it.
zw_start_keeper() {
  local exe=$1 pidfile="$WINEPREFIX/keeper.pid"
  (
    flock 9
    if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then exit 0; fi
    # The keeper must not inherit the lock, or the next caller waits for ever.
    setsid "$ZW_WINE" "$exe" >"$WINEPREFIX/keeper.log" 2>&1 </dev/null 9>&- &
    echo $! >"$pidfile"
    # Wait, still holding the lock, until Wine's server and services run: a
    # program started before that would start them itself, with its own
    # output pipe, which CTest then waits on for ever.
    "$ZW_WINE" cmd.exe /c exit >/dev/null 2>&1 </dev/null 9>&- || true
  ) 9>"$WINEPREFIX.keeper.lock"
}

# zw_stop_wine test|run — ends every Wine process of that prefix.
zw_stop_wine() {
  ( zw_wine_env "$1"; [ -d "$WINEPREFIX" ] && "$ZW_WINESERVER" -k >/dev/null 2>&1; rm -f "$WINEPREFIX/keeper.pid" ) || true
}
