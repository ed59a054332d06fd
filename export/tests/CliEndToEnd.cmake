# Runs the native "zwilix --export" on the fixtures (in the working directory)
# and compares the file with expected.txt, the date in the first line aside.
#   cmake -DZWILIX=<program> -DOUT=<file> -P CliEndToEnd.cmake
# With -DWRAPPER=<tools/wine-test> -DKEEPER=<keepalive.exe> the program is the
# Windows build run under Wine: both builds must write the same file.

if(WRAPPER)
  set(ZWILIX ${WRAPPER} --keeper=${KEEPER} ${ZWILIX})
endif()

function(expect_run code)
  execute_process(COMMAND ${ZWILIX} ${ARGN} RESULT_VARIABLE got ERROR_VARIABLE err)
  if(NOT got EQUAL code)
    message(FATAL_ERROR "zwilix ${ARGN}: exit code ${got}, expected ${code}; stderr: ${err}")
  endif()
  set(last_error "${err}" PARENT_SCOPE)
endfunction()

# The file as hex digits, from its second line on; checks the first line's start.
function(body_of file var)
  file(READ ${file} hex HEX)
  string(FIND "${hex}" "0d0a" eol)
  math(EXPR odd "${eol} % 2")
  if(eol LESS 0 OR odd)
    message(FATAL_ERROR "${file}: no first line")
  endif()
  string(SUBSTRING "${hex}" 0 28 head)
  if(NOT head STREQUAL "5a574c58204578706f7274202d20")  # "ZWLX Export - "
    message(FATAL_ERROR "${file}: first line does not start with the export title")
  endif()
  string(SUBSTRING "${hex}" ${eol} -1 body)
  set(${var} "${body}" PARENT_SCOPE)
endfunction()

file(REMOVE ${OUT})
expect_run(1 --export ${OUT} left.txt right.txt)
body_of(${OUT} actual)
body_of(expected.txt expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "${OUT} differs from expected.txt")
endif()

expect_run(0 --export ${OUT} left.txt left.txt)

# Errors leave the last good file in place.
file(READ ${OUT} before HEX)
expect_run(2 --export ${OUT} left.txt missing.txt)
if(NOT last_error MATCHES "missing.txt")
  message(FATAL_ERROR "the error does not name the missing file: ${last_error}")
endif()
expect_run(2 --export ${OUT} left.txt)
file(READ ${OUT} after HEX)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a failed run changed ${OUT}")
endif()

# The unified diff, on standard output and with --output: the very bytes of
# expected.patch (which GNU patch takes from left.txt to right.txt), from
# both builds alike. Labels stand in for the names and their times.
set(labels -L a/left.txt -L b/right.txt)
execute_process(COMMAND ${ZWILIX} -u ${labels} left.txt right.txt
                RESULT_VARIABLE got OUTPUT_FILE ${OUT}.stdout.patch ERROR_VARIABLE err)
if(NOT got EQUAL 1)
  message(FATAL_ERROR "zwilix -u: exit code ${got}, expected 1; stderr: ${err}")
endif()
file(REMOVE ${OUT}.patch)
expect_run(1 -u ${labels} --output ${OUT}.patch left.txt right.txt)
file(READ expected.patch expected HEX)
foreach(written ${OUT}.stdout.patch ${OUT}.patch)
  file(READ ${written} actual HEX)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${written} differs from expected.patch")
  endif()
endforeach()
execute_process(COMMAND ${ZWILIX} -u left.txt left.txt RESULT_VARIABLE got OUTPUT_VARIABLE out)
if(NOT got EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "zwilix -u of one file twice: exit code ${got}, output '${out}'")
endif()
