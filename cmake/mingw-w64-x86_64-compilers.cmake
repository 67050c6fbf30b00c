# The MinGW-w64 compilers for 64-bit Windows (g++-mingw-w64-x86-64-posix), with nothing else: the
# toolchain of the Windows Qt build, whose DLLs use the MinGW runtime DLLs shipped beside them.
# The POSIX threads variant is named explicitly: its C++ library has std::thread and std::mutex,
# which GoogleTest and Qt use, whatever the system's default alternative for the compiler is.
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
