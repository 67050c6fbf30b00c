# The sources and headers of the calling folder and of its FOLDERS (the stages of a layer split
# into sub-folders), into out_var.
function(quelbo_folder_sources out_var)
    set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(folder IN LISTS ARGN)
        list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp"
             "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# One static library per layer. Sources are picked up from the layer's folder so that adding a
# unit needs no edit here; Windows-only sources live in a "win" sub-folder and are compiled only
# for Windows. A layer split into stages names their sub-folders in FOLDERS.
function(quelbo_layer name)
    cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS" ${ARGN})
    quelbo_folder_sources(sources ${ARG_FOLDERS})
    if(WIN32)
        file(GLOB win_sources CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/win/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/win/*.h")
        list(APPEND sources ${win_sources})
    else()
        file(GLOB posix_sources CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/posix/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/posix/*.h")
        list(APPEND sources ${posix_sources})
    endif()
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        add_library(quelbo_${name} STATIC ${sources})
        set(scope PUBLIC)
    else()
        # A layer whose units are still headers only.
        add_library(quelbo_${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(quelbo_${name} ${scope} "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(quelbo_${name} ${scope} ${ARG_DEPS})
endfunction()

# One test executable per layer, from every *_test.cpp in the folder and in the FOLDERS of a
# layer split into stages.
function(quelbo_layer_tests name)
    cmake_parse_arguments(ARG "OWN_MAIN" "" "DEPS;LABELS;FOLDERS" ${ARGN})
    quelbo_folder_sources(sources ${ARG_FOLDERS})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    target_include_directories(${name}_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} quelbo_testsupport GTest::gtest GTest::gmock)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name}_tests PRIVATE quelbo_testmain)
    endif()
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(CMAKE_CROSSCOMPILING)
        # Each start of a test program under Wine costs about a second: the program runs as one
        # test instead of one per test case.
        add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES
            LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
    else()
        include(GoogleTest)
        gtest_discover_tests(${name}_tests
            PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120
            DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
