# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix). The
# POSIX threads variant is named explicitly: its C++ library has std::thread and std::mutex,
# which GoogleTest uses, whatever the system's default alternative for the compiler is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

# Libraries and headers come from the MinGW-w64 tree only, never from the Linux system.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs of this build (the ID list embedder at build time, the tests) run under Wine. Its
# loader is not on PATH in Debian's wine64 package.
set(QUELBO_WINE "/usr/lib/wine/wine64" CACHE FILEPATH "Wine loader that runs the Windows programs")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUELBO_WINE}")

# Static runtime: the programs then need no MinGW DLLs beside them, under Wine or on Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
