# What the Windows build (MinGW-w64, cross-compiled on Debian) takes from the host instead of
# from packages built for Windows: header-only libraries and GoogleTest's sources. Their Linux
# include folders never enter the cross compiler's search path: only the libraries' own folders
# (or copies of them) do.

if(NOT QUELBO_WINDOWS_QT OR NOT EXISTS "${QUELBO_WINDOWS_QT}/lib/cmake/Qt6/Qt6Config.cmake")
    message(FATAL_ERROR "QUELBO_WINDOWS_QT must name the Windows Qt that scripts/build-qt-mingw.sh "
                        "builds (it prints the folder); it is \"${QUELBO_WINDOWS_QT}\"")
endif()

# nlohmann/json is header-only; its headers are copied into the build.
set(QUELBO_NLOHMANN_JSON_INCLUDE "/usr/include/nlohmann" CACHE PATH "nlohmann/json headers")
file(COPY "${QUELBO_NLOHMANN_JSON_INCLUDE}" DESTINATION "${CMAKE_BINARY_DIR}/json-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM
                           INTERFACE "${CMAKE_BINARY_DIR}/json-include")

# QCoro: the program uses its task type and waitFor only, which are headers (the timer and the
# process are awaited through platform/qt_awaiters.h), so its library is not needed.
find_path(QUELBO_QCORO_INCLUDE QCoro/QCoroTask PATHS /usr/include/qcoro6
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUELBO_QCORO_INCLUDE)
    message(FATAL_ERROR "QCoro's headers (Debian's qcoro-qt6-dev) are missing")
endif()
add_library(QCoro6::Core INTERFACE IMPORTED)
target_include_directories(QCoro6::Core SYSTEM INTERFACE
    "${QUELBO_QCORO_INCLUDE}" "${QUELBO_QCORO_INCLUDE}/qcoro" "${QUELBO_QCORO_INCLUDE}/QCoro")
target_link_libraries(QCoro6::Core INTERFACE Qt6::Core)

# GoogleTest from the sources Debian ships, built by the same cross compiler.
if(QUELBO_BUILD_TESTS)
    set(QUELBO_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(CMAKE_AUTOMOC OFF)
    add_subdirectory("${QUELBO_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    set(CMAKE_AUTOMOC ON)
endif()

# The build's Windows programs (the ID list embedder at build time, the tests) run under Wine
# through a small script: a Wine prefix of their own, a Chinese locale (the console's OEM code
# page is then 936, as on the users' PCs), no Wine debug output, no desktop unless
# QUELBO_WINE_DISPLAY names one, and the DLLs they need found through WINEPATH: the Windows Qt's
# and the MinGW runtime's. Mono and Gecko are not needed and would otherwise be offered for
# download.
set(QUELBO_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix of the build's programs")
set(QUELBO_WINE "/usr/lib/wine/wine64" CACHE FILEPATH "Wine loader that runs the Windows programs")
set(dll_folders "${QUELBO_WINDOWS_QT}/bin")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                    OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
        message(FATAL_ERROR "The MinGW-w64 runtime ${dll} is missing")
    endif()
    get_filename_component(folder "${dll_path}" DIRECTORY)
    list(APPEND dll_folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES dll_folders)
set(wine_path "")
foreach(folder IN LISTS dll_folders)
    string(APPEND wine_path "Z:${folder}\\;")
endforeach()
# The Chinese locale the Windows programs run under, compiled into the build folder: Wine takes
# the console's code page from the locale's name and converts command lines and file names from
# the locale's character set, so a locale that is not installed (Debian installs none by default)
# turns Chinese arguments and folder names into question marks and noise before a program sees
# them. On Windows both are UTF-16.
set(QUELBO_WINE_LOCALES "${CMAKE_BINARY_DIR}/locale")
if(NOT EXISTS "${QUELBO_WINE_LOCALES}/zh_CN.UTF-8")
    file(MAKE_DIRECTORY "${QUELBO_WINE_LOCALES}")
    execute_process(COMMAND localedef -i zh_CN -f UTF-8 "${QUELBO_WINE_LOCALES}/zh_CN.UTF-8"
                    RESULT_VARIABLE localedef_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT EXISTS "${QUELBO_WINE_LOCALES}/zh_CN.UTF-8")
        message(FATAL_ERROR "Cannot compile the zh_CN.UTF-8 locale for Wine (localedef: "
                            "${localedef_result}; the package locales brings its sources)")
    endif()
endif()
set(QUELBO_WINE_RUN "${CMAKE_BINARY_DIR}/wine-run")
file(WRITE "${QUELBO_WINE_RUN}" "#!/bin/sh
export WINEPREFIX='${QUELBO_WINEPREFIX}' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
export LC_ALL=zh_CN.UTF-8 LOCPATH='${QUELBO_WINE_LOCALES}'
export WINEPATH='${wine_path}'\"\${WINEPATH:+;\$WINEPATH}\"
export QT_PLUGIN_PATH='Z:${QUELBO_WINDOWS_QT}/plugins'
export DISPLAY=\"\${QUELBO_WINE_DISPLAY-}\"
exec '${QUELBO_WINE}' \"\$@\"
")
file(CHMOD "${QUELBO_WINE_RUN}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUELBO_WINE_RUN}")
