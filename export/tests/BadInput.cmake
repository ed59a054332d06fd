# Bad command lines for "zwilix --export", one row each: the real program's
# exit code and message, and the state of every file in the scratch folder
# afterwards, which must be as before (no input replaced, no temporary left
# behind) unless the row names the one file it writes.
#   cmake -DZWILIX=<program> -DWORK=<scratch folder> -P BadInput.cmake
# With -DWRAPPER=<tools/wine-test> -DKEEPER=<keepalive.exe> the program is the
# Windows build under Wine, and the rows for Windows device names and for
# names in other letter case join in.

if(WRAPPER)
  set(ZWILIX ${WRAPPER} --keeper=${KEEPER} ${ZWILIX})
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder ${WORK}/sub)
file(WRITE ${WORK}/left.txt "one\r\ntwo\r\n")
file(WRITE ${WORK}/right.txt "one\r\nthree\r\n")
file(WRITE ${WORK}/third.txt "third\r\n")
file(CREATE_LINK ${WORK}/left.txt ${WORK}/hard.txt)
# Relative link targets, as people make them: resolved from the link's folder.
file(CREATE_LINK left.txt ${WORK}/link-left.txt SYMBOLIC)
file(CREATE_LINK right.txt ${WORK}/link-right.txt SYMBOLIC)
file(CREATE_LINK ../third.txt ${WORK}/sub/to-third.txt SYMBOLIC)
execute_process(COMMAND mkfifo ${WORK}/pipe RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()

# Every entry below WORK with its kind and, for a file, its permissions and
# its content's hash; a link is described by where it points, not followed.
function(snapshot var skip)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${WORK} ${WORK}/*)
  list(SORT entries)
  set(state "")
  foreach(e IN LISTS entries)
    execute_process(COMMAND stat -c "%a %F" ${WORK}/${e} OUTPUT_VARIABLE kind OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE " .*" "" mode "${kind}")
    string(REGEX REPLACE "^[0-7]+ " "" kind "${kind}")
    if(kind STREQUAL "symbolic link")
      file(READ_SYMLINK ${WORK}/${e} to)
      set(kind "link to ${to}")
    elseif(kind MATCHES "regular")
      if(e STREQUAL skip)
        set(kind "file ${mode}")
      else()
        file(SHA256 ${WORK}/${e} hash)
        set(kind "file ${mode} ${hash}")
      endif()
    endif()
    string(APPEND state "  ${e}: ${kind}\n")
  endforeach()
  set(${var} "${state}" PARENT_SCOPE)
endfunction()

function(fail text)
  set_property(GLOBAL APPEND PROPERTY failures "${text}")
endfunction()

# row(<what> <exit code> <message pattern> [WRITES <file> [SHOWN <left name>]]
#     <arguments after --export>)
# An empty pattern asks for no message at all. SHOWN is the left name as the
# export's header shows it, when that is not the argument itself. The timeout only catches a
# program that hangs (a pipe read without a writer), it measures nothing.
function(row what code pattern)
  cmake_parse_arguments(PARSE_ARGV 3 R "" "WRITES;SHOWN" "")
  snapshot(before "${R_WRITES}")
  execute_process(COMMAND ${run_as} ${ZWILIX} --export ${R_UNPARSED_ARGUMENTS}
    WORKING_DIRECTORY ${WORK} TIMEOUT 60
    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  message(STATUS "${what}: exit ${got} ${err}")
  if(NOT got STREQUAL code)
    fail("${what}: exit code ${got}, expected ${code}")
  endif()
  if(pattern STREQUAL "" AND NOT err STREQUAL "")
    fail("${what}: unexpected message: ${err}")
  elseif(NOT err MATCHES "${pattern}")
    fail("${what}: the message does not match \"${pattern}\": ${err}")
  endif()
  snapshot(after "${R_WRITES}")
  if(NOT before STREQUAL after)
    fail("${what}: the files changed\nbefore:\n${before}after:\n${after}")
  endif()
  if(R_WRITES)
    file(READ ${WORK}/${R_WRITES} written)
    string(REPLACE "\r\n" "\n" written "${written}")  # the line ends are another test's business
    list(GET R_UNPARSED_ARGUMENTS 1 left)
    if(R_SHOWN)
      set(left "${R_SHOWN}")
    endif()
    if(NOT written MATCHES "^ZWLX Export - [^\n]*\n---\nFile Left: ${left}\n")
      fail("${what}: ${R_WRITES} does not hold the export: ${written}")
    endif()
  endif()
endfunction()

set(same "Datei \"([^\"]+)\" kann nicht erstellt werden\\. Das ist dieselbe Datei wie die Eingabe")
set(not_read "kann nicht ge.*ffnet werden\\. Das ist keine gew.*hnliche Datei")
set(not_written "kann nicht erstellt werden\\. Das ist keine gew.*hnliche Datei")

row("OUT is LEFT by the same name" 2 "${same} \"left.txt\"" left.txt left.txt right.txt)
row("OUT is RIGHT by the same name" 2 "${same} \"right.txt\"" right.txt left.txt right.txt)
row("OUT is LEFT by a relative name, LEFT absolute" 2 "${same}" sub/../left.txt ${WORK}/left.txt right.txt)
row("OUT is RIGHT by an absolute name" 2 "${same} \"right.txt\"" ${WORK}/right.txt left.txt right.txt)
row("OUT is a hard link to LEFT" 2 "${same} \"left.txt\"" hard.txt left.txt right.txt)
row("OUT is a symbolic link to RIGHT" 2 "${same} \"right.txt\"" link-right.txt left.txt right.txt)
row("OUT is the file LEFT names through a link" 2 "${same} \"link-left.txt\"" left.txt link-left.txt right.txt)
row("LEFT is a pipe" 2 "\"pipe\" ${not_read}" out.txt pipe right.txt)
row("RIGHT is /dev/zero" 2 "\"/dev/zero\" ${not_read}" out.txt left.txt /dev/zero)
# The null device reads as an empty file and takes an export into nowhere.
file(WRITE ${WORK}/stand.txt "before\r\n")
row("RIGHT is /dev/null" 1 "" WRITES stand.txt stand.txt left.txt /dev/null)
row("LEFT and OUT are /dev/null" 1 "" /dev/null /dev/null right.txt)
row("LEFT is a directory" 2 "\"folder\" kann nicht ge.*ffnet werden\\. Das ist ein Verzeichnis" out.txt folder right.txt)
row("OUT is a pipe" 2 "\"pipe\" ${not_written}" pipe left.txt right.txt)

# A read-only OUT stays as it is, mode and all, though its folder may be
# written. The superuser may write any file: run as root (as in CI), the
# native program runs as the user nobody in a folder that user owns. Under
# Wine the file's mode is its read-only attribute, whoever runs it.
file(MAKE_DIRECTORY ${WORK}/own)
file(WRITE ${WORK}/own/ro.txt "keep\r\n")
file(CHMOD ${WORK}/own/ro.txt PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
set(run_as "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(skip_read_only "")
if(NOT WRAPPER AND uid STREQUAL "0")
  find_program(SETPRIV setpriv)
  if(NOT SETPRIV)
    set(skip_read_only "setpriv is missing to run it without root rights")
  else()
    execute_process(COMMAND chown -R 65534:65534 ${WORK}/own)
    set(run_as ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
    # The program and the inputs must be within that user's reach.
    execute_process(COMMAND ${run_as} test -x ${ZWILIX} -a -r ${WORK}/left.txt RESULT_VARIABLE reach)
    if(NOT reach EQUAL 0)
      set(skip_read_only "the user nobody cannot reach ${ZWILIX} or ${WORK}")
    endif()
  endif()
endif()
if(skip_read_only)
  message(STATUS "OUT is read-only: skipped, ${skip_read_only} (FileAccessDeathTest covers it)")
else()
  row("OUT is read-only" 2 "\"own/ro.txt\" kann nicht erstellt werden\\. Die Datei ist schreibgesch.*tzt"
    own/ro.txt left.txt right.txt)
endif()
set(run_as "")
if(NOT WRAPPER)
  row("LEFT and OUT are Nul, as on Windows" 1 "" Nul Nul right.txt)
  # Names in Latin-1, not UTF-8, are used byte for byte and shown with the
  # bytes that are not UTF-8 as "<NN>". The output's neighbour has the name
  # that the byte would become as U+FFFD, and stays as it was.
  string(ASCII 233 e_acute)
  string(ASCII 239 191 189 replacement)  # U+FFFD in UTF-8
  file(WRITE "${WORK}/caf${e_acute}.txt" "one\r\nthree\r\n")
  file(WRITE "${WORK}/out-${e_acute}.txt" "old\r\n")
  file(WRITE "${WORK}/out-${replacement}.txt" "neighbour\r\n")
  row("LEFT and OUT in Latin-1" 1 "" WRITES "out-${e_acute}.txt" SHOWN "caf<E9>.txt"
    "out-${e_acute}.txt" "caf${e_acute}.txt" left.txt)
  row("RIGHT in Latin-1, the same as LEFT" 0 "" WRITES "out-${e_acute}.txt" "out-${e_acute}.txt" right.txt "caf${e_acute}.txt")
  row("A missing name in Latin-1" 2 "Datei \"gone-<E9>.txt\" nicht gefunden" out.txt left.txt "gone-${e_acute}.txt")
  # A line feed in a name keeps the header's lines.
  file(WRITE "${WORK}/two\nlines.txt" "one\r\n")
  row("LEFT with a line feed in its name" 1 "" WRITES "out-${e_acute}.txt" SHOWN "two<0A>lines.txt"
    "out-${e_acute}.txt" "two\nlines.txt" left.txt)
endif()
if(WRAPPER)
  string(REPLACE "/" "\\" windows_name "Z:${WORK}/left.txt")
  row("OUT is LEFT in other letter case" 2 "${same} \"left.txt\"" LEFT.TXT left.txt right.txt)
  row("OUT is LEFT by its Windows name" 2 "${same} \"left.txt\"" ${windows_name} left.txt right.txt)
  row("LEFT is NUL" 1 "" WRITES stand.txt stand.txt NUL right.txt)
  row("RIGHT is \\\\.\\nul, OUT is NUL" 1 "" NUL left.txt \\\\.\\nul)
  row("LEFT is /dev/null, RIGHT is nul, OUT is \\\\.\\NUL" 0 "" \\\\.\\NUL /dev/null nul)
  row("LEFT is nul.txt" 2 "\"nul.txt\" ${not_read}" out.txt nul.txt right.txt)
  row("RIGHT is COM1" 2 "\"COM1\" ${not_read}" out.txt left.txt COM1)
  row("RIGHT is Nul.Txt in a folder" 2 "\"sub\\\\Nul.Txt\" ${not_read}" out.txt left.txt sub\\Nul.Txt)
  row("OUT is nul.txt" 2 "\"nul.txt\" ${not_written}" nul.txt left.txt right.txt)
endif()
# Last, as it changes the third file: the export goes through the link.
row("OUT is a symbolic link to a third file" 1 "" WRITES third.txt sub/to-third.txt left.txt right.txt)

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
