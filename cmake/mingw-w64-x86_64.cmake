# The Windows program's toolchain: Debian's MinGW-w64 compilers and the Windows Qt. The C++ and
# threads runtimes are the MinGW DLLs, as in the Qt DLLs: one runtime in the process, shipped
# beside the programs.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-compilers.cmake)

# The Windows Qt (scripts/build-qt-mingw.sh prints its folder) is found like the MinGW-w64
# libraries, below a root of its own; its moc, rcc and uic are the host's, of the same version.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUELBO_WINDOWS_QT)
if(QUELBO_WINDOWS_QT)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${QUELBO_WINDOWS_QT}")
    list(PREPEND CMAKE_PREFIX_PATH "${QUELBO_WINDOWS_QT}/lib/cmake")
    set(QT_HOST_PATH "/usr" CACHE PATH "Prefix of the host's Qt tools")
    set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake" CACHE PATH
        "CMake folder of the host's Qt tools")
endif()
