# The packages for Windows users: a zip with one folder holding zwilix.exe,
# its language libraries (which it loads from its own folder), the README and
# the licence, and an installer with the same files (target msi). The install
# rules of app/ and lang/ say what goes in; CPack packs the zip, wixl the
# installer (tools/package).
if(NOT WIN32)
  return()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zwilix)
set(CPACK_PACKAGE_VENDOR "The Zwilix developers")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
# The installer's name too; include(CPack) leaves another in the variable.
set(zw_package_file_name ${CPACK_PACKAGE_FILE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# The debug information stays in the build tree; users get the small files.
set(CPACK_STRIP_FILES ON)
include(CPack)

# wixl is looked for when the target runs, so that a tree configured before
# it was installed still makes the installer.
add_custom_target(msi
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUT=${CMAKE_BINARY_DIR}/${zw_package_file_name}.msi
          -P ${CMAKE_SOURCE_DIR}/cmake/MakeMsi.cmake
  COMMENT "Making ${zw_package_file_name}.msi"
  VERBATIM)
add_dependencies(msi zwilix lang)

if(CMAKE_HOST_UNIX)
  # Packs, unzips into an empty folder and runs the export from there.
  add_test(NAME package_unzipped_runs
    COMMAND ${CMAKE_COMMAND}
      -DCPACK=${CMAKE_CPACK_COMMAND}
      -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake
      -DWORK=${CMAKE_BINARY_DIR}/package-test
      -DWRAPPER=${CMAKE_SOURCE_DIR}/tools/wine-test
      -DKEEPER=${CMAKE_BINARY_DIR}/tools/keepalive.exe
      -P ${CMAKE_SOURCE_DIR}/tools/tests/PackageTest.cmake
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/export/tests/fixtures)
  set_tests_properties(package_unzipped_runs PROPERTIES TIMEOUT 300 LABELS wine)

  # Installs, upgrades and uninstalls the installer in a Wine prefix of its own.
  add_test(NAME package_msi_installs
    COMMAND ${CMAKE_SOURCE_DIR}/tools/tests/msi-test
      ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}/tools/keepalive.exe)
  set_tests_properties(package_msi_installs PROPERTIES TIMEOUT 300 LABELS wine)
endif()
