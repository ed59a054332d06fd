# Runs the real program with command lines that need no files and checks its
# exit code, standard output and standard error.
#   cmake -DZWILIX=<program> -P CommandLineEndToEnd.cmake
# With -DWRAPPER=<tools/wine-test> -DKEEPER=<keepalive.exe> the program is
# zwilix.exe under Wine, which has a window as well: a usage error that
# opened one would not end, so the time limit catches it.

set(window FALSE)
if(WRAPPER)
  set(ZWILIX ${WRAPPER} --keeper=${KEEPER} ${ZWILIX})
  set(window TRUE)
endif()

# expect(CODE OUT_REGEX ERR_REGEX ARGS...): an empty regex wants an empty stream.
function(expect code out_regex err_regex)
  execute_process(COMMAND ${ZWILIX} ${ARGN} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  # Windows ends its lines with CR LF.
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  set(what "zwilix ${ARGN}: exit code ${got}\n--- stdout:\n${out}--- stderr:\n${err}")
  if(NOT got STREQUAL code)
    message(FATAL_ERROR "${what}\nexpected exit code ${code}")
  endif()
  foreach(stream out err)
    if(${stream}_regex STREQUAL "")
      if(NOT "${${stream}}" STREQUAL "")
        message(FATAL_ERROR "${what}\nexpected nothing on std${stream}")
      endif()
    elseif(NOT "${${stream}}" MATCHES "${${stream}_regex}")
      message(FATAL_ERROR "${what}\nstd${stream} does not match: ${${stream}_regex}")
    endif()
  endforeach()
endfunction()

# The usage in full: the export with its exit codes, and the window only
# where there is one.
set(usage "^Usage:\n.*zwilix --export OUT LEFT RIGHT .*zwilix --merge .*Exit codes of --export, -u and -q: 0 .* 1 .*\n2 an error.* Of --merge: 0 no conflicts,\n1 conflicts remain[^\n]*\n$")
if(window)
  set(usage "^Usage:\n  zwilix \\[LEFT RIGHT\\] .*--export OUT LEFT RIGHT .*Exit codes")
endif()

expect(0 "${usage}" "" --help)
expect(0 "${usage}" "" -h)
expect(0 "${usage}" "" /?)
expect(0 "^Zwilix 1\\.0\n$" "" --version)
expect(2 "" "^zwilix: unknown option \"--bogus\"\nUsage:\n" --bogus)
expect(2 "" "^zwilix: unknown option \"-y\"\nUsage:\n" left.txt -y)
expect(2 "" "^zwilix: --export takes three names: OUT LEFT RIGHT\nUsage:\n" --export out.txt left.txt)
expect(2 "" "^zwilix: --merge takes three names: LOCAL BASE REMOTE\nUsage:\n" --merge local.txt base.txt)
expect(2 "" "^zwilix: --export comes first: --export OUT LEFT RIGHT\nUsage:\n" out.txt --export left.txt right.txt)
if(NOT window)
  # Without a window there is nothing to do but the export.
  expect(2 "" "^Usage:\n" left.txt right.txt)
  expect(2 "" "^Usage:\n")
endif()
