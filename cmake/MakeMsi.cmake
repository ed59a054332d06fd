# Makes the installer for Windows users with wixl (Debian's package wixl):
#   cmake -DBUILD=<build tree> -DVERSION=<x.y[.z]> -DOUT=<file.msi> -P MakeMsi.cmake
# Stages the files CMake's install rules name (stripped, as in the zip) in a
# scratch folder beside OUT and builds cmake/zwilix.wxs there: wixl takes
# only paths relative to its working folder.

foreach(var BUILD VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeMsi.cmake needs -D${var}=...")
  endif()
endforeach()

find_program(WIXL wixl)
if(NOT WIXL)
  message(FATAL_ERROR "wixl is missing: tools/package installs it (Debian package wixl)")
endif()

get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
get_filename_component(OUT ${OUT} ABSOLUTE)
get_filename_component(name ${OUT} NAME_WLE)
get_filename_component(work ${OUT} DIRECTORY)
set(work ${work}/${name}-msi)
file(REMOVE_RECURSE ${work})
file(REMOVE ${OUT})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${work}/stage --strip
                RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT got EQUAL 0)
  message(FATAL_ERROR "installing into ${work}/stage failed:\n${out}")
endif()
file(COPY ${source}/app/zwilix.ico DESTINATION ${work})

# The first build number above VERSION: the package replaces every installed
# version below it, this one's rebuilds included.
string(REPLACE "." ";" parts ${VERSION})
list(APPEND parts 0 0)
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 build)
math(EXPR build "${build} + 1")

execute_process(COMMAND ${WIXL} --arch x64 -D Version=${VERSION} -D NextBuild=${major}.${minor}.${build}
                        -o ${OUT} ${CMAKE_CURRENT_LIST_DIR}/zwilix.wxs
                WORKING_DIRECTORY ${work}
                RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT got EQUAL 0 OR NOT EXISTS ${OUT})
  message(FATAL_ERROR "wixl failed (exit code ${got}):\n${out}")
endif()
file(REMOVE_RECURSE ${work})
