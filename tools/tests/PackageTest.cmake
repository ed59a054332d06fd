# Makes the package, unzips it into an empty folder and runs the export from
# there, from another working directory (the export fixtures), under Wine:
#   cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DWORK=<scratch folder>
#         -DWRAPPER=<tools/wine-test> -DKEEPER=<keepalive.exe> -P PackageTest.cmake
# Checks the folder's contents, the exit code, the output file, and that the
# language library was loaded from the program's own folder (Wine's loader
# trace names every module it loads, with its full path).

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/unzipped)

execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${WORK}/made
                RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB zips ${WORK}/made/*.zip)
list(LENGTH zips count)
if(NOT got EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack did not make one zip (exit code ${got}):\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips} WORKING_DIRECTORY ${WORK}/unzipped RESULT_VARIABLE got)
if(NOT got EQUAL 0)
  message(FATAL_ERROR "${zips} does not unzip")
endif()

# One folder with exactly what a user needs, nothing of the build.
file(GLOB_RECURSE files RELATIVE ${WORK}/unzipped ${WORK}/unzipped/*)
list(SORT files)
get_filename_component(folder ${zips} NAME_WLE)
set(expected LICENSE README.md lgeng.dll lgger.dll zwilix.exe)
list(TRANSFORM expected PREPEND "${folder}/")
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds\n  ${files}\nexpected\n  ${expected}")
endif()

file(REAL_PATH ${WORK}/unzipped/${folder} dir)
set(out_file ${WORK}/export.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ZW_WINEDEBUG=-all,+loaddll
                        ${WRAPPER} --keeper=${KEEPER} ${dir}/zwilix.exe --export ${out_file} left.txt right.txt
                RESULT_VARIABLE got ERROR_VARIABLE trace TIMEOUT 120)
if(NOT got EQUAL 1)
  message(FATAL_ERROR "zwilix.exe --export from the package: exit code ${got}, expected 1\n${trace}")
endif()

# The same rows as the expected file; only the first line, the date, differs.
file(READ ${out_file} written)
file(READ expected.txt wanted)
string(FIND "${written}" "\n" eol)
string(SUBSTRING "${written}" ${eol} -1 written_body)
string(FIND "${wanted}" "\n" eol)
string(SUBSTRING "${wanted}" ${eol} -1 wanted_body)
if(NOT written MATCHES "^ZWLX Export - " OR NOT written_body STREQUAL wanted_body)
  message(FATAL_ERROR "${out_file} is not the export of left.txt and right.txt:\n${written}")
endif()

# Wine's trace doubles every backslash of the path it names.
string(REPLACE "/" "\\\\" windows_dir "Z:${dir}")
string(FIND "${trace}" "Loaded L\"${windows_dir}\\\\lgeng.dll\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "lgeng.dll was not loaded from ${dir}; the loader's trace:\n${trace}")
endif()
