# Cross build for 64-bit Windows with MinGW-w64 (posix threads), static runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ZW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# -static pulls in libstdc++, libgcc and winpthread, so the programs need no
# DLL of the tool chain beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

