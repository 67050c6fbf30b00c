# Runs quelbo-report with nothing but PATH_DIR on PATH and checks what it printed.
#   REPORT    the program
#   PATH_DIR  the only folder on PATH
#   MODE      "without": no PowerShell there but the PowerShell back end asked for, every
#             category comes back empty or failed;
#             "linux": no PowerShell there and no back end asked for, so the Linux back end
#             shows the machine running the test;
#             "stand-in": PATH_DIR holds a stand-in powershell that answers BIOS and CPU
# (BIOS belongs to neither tab, so only --all asks for it).

file(MAKE_DIRECTORY "${PATH_DIR}")

# BACKEND: the QUELBO_BACKEND value to run with; unset when empty.
set(BACKEND "")
function(run_report output_variable)
    if(BACKEND)
        set(backend_setting "QUELBO_BACKEND=${BACKEND}")
    else()
        set(backend_setting "--unset=QUELBO_BACKEND")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env ${backend_setting} "PATH=${PATH_DIR}" "${REPORT}" ${ARGN}
        RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE status)
    if(NOT exit_code EQUAL 0)
        message(FATAL_ERROR "quelbo-report ${ARGN} exited with ${exit_code}:\n${status}")
    endif()
    if(NOT status MATCHES "硬件信息初始化完成，清理资源\n$")
        message(FATAL_ERROR "the status texts do not end the detection:\n${status}")
    endif()
    set(${output_variable} "${output}" PARENT_SCOPE)
    set(last_status "${status}" PARENT_SCOPE)
endfunction()

# The snapshot's keys, then the further top-level keys given after the report (--all adds the
# device maps a snapshot does not keep).
function(expect_snapshot report)
    string(JSON count ERROR_VARIABLE error LENGTH "${report}")
    if(error)
        message(FATAL_ERROR "the report is no JSON object: ${error}\n${report}")
    endif()
    set(expected CPU Motherboard Monitor Memory Disk DiskController GPU Network Audio Bluetooth
        USB OperatingSystem System BIOS AHCI SecureBoot CSM HPET ${ARGN})
    list(LENGTH expected expected_count)
    if(NOT count EQUAL expected_count)
        message(FATAL_ERROR "${count} keys instead of ${expected_count}:\n${report}")
    endif()
    # The JSON commands of CMake sort members by name, so the order is read off the text: the
    # keys indented by exactly two blanks are the top-level ones.
    string(REGEX MATCHALL "\n  \"[A-Za-z]+\": " lines "${report}")
    set(actual "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^\n  \"([A-Za-z]+)\": $" "\\1" key "${line}")
        list(APPEND actual "${key}")
    endforeach()
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "keys ${actual}, expected ${expected}")
    endif()
    if(report MATCHES "\n$")
        message(FATAL_ERROR "the report ends with a line break")
    endif()
    if(NOT report MATCHES "^{\n  \"CPU\": ")
        message(FATAL_ERROR "the report is not indented by two blanks:\n${report}")
    endif()
endfunction()

function(expect_json report expected)
    string(JSON actual ERROR_VARIABLE error GET "${report}" ${ARGN})
    if(error OR NOT actual STREQUAL expected)
        message(FATAL_ERROR "${ARGN}: got '${actual}' ${error}, expected '${expected}'")
    endif()
endfunction()

if(MODE STREQUAL "without")
    set(BACKEND powershell)
    run_report(report --all)
    expect_snapshot("${report}" Biometric SystemDevices Input SDCard)
    expect_json("${report}" "Desktop" Motherboard Platform)
    string(JSON cpu_count LENGTH "${report}" CPU)
    if(NOT cpu_count EQUAL 0)
        message(FATAL_ERROR "processors without PowerShell:\n${report}")
    endif()
elseif(MODE STREQUAL "linux")
    run_report(report --all)
    expect_snapshot("${report}" Biometric SystemDevices Input SDCard)
    if(NOT last_status MATCHES "^Hardware back end: linux")
        message(FATAL_ERROR "the console does not name the Linux back end:\n${last_status}")
    endif()
    string(JSON cpu_count LENGTH "${report}" CPU)
    if(cpu_count EQUAL 0)
        message(FATAL_ERROR "the Linux back end found no processor:\n${report}")
    endif()
    run_report(summary --text)
    if(NOT summary MATCHES "^CPU\n")
        message(FATAL_ERROR "no summary of this machine:\n${summary}")
    endif()
elseif(MODE STREQUAL "stand-in")
    run_report(report --all)
    expect_snapshot("${report}" Biometric SystemDevices Input SDCard)
    expect_json("${report}" "Dell Inc." BIOS Manufacturer)
    expect_json("${report}" "Kaby Lake-R" CPU 0 Codename)
    string(JSON simd_type TYPE "${report}" CPU 0 "SIMD Features")
    if(NOT simd_type STREQUAL "STRING")
        message(FATAL_ERROR "the detailed pass has no SIMD features:\n${report}")
    endif()

    run_report(overview --overview)
    expect_snapshot("${overview}")
    expect_json("${overview}" "Kaby Lake-R" CPU 0 Codename)
    string(JSON simd_type TYPE "${overview}" CPU 0 "SIMD Features")
    if(NOT simd_type STREQUAL "NULL")
        message(FATAL_ERROR "the overview pass has SIMD features:\n${overview}")
    endif()

    run_report(summary --overview --text)
    if(NOT summary MATCHES "Intel\\(R\\) Core\\(TM\\) i7-8550U CPU @ 1.80GHz  Kaby Lake-R  4核心8线程")
        message(FATAL_ERROR "the summary misses the processor:\n${summary}")
    endif()
    string(ASCII 27 escape)
    if(summary MATCHES "${escape}")
        message(FATAL_ERROR "colours in a summary that goes to a pipe:\n${summary}")
    endif()
else()
    message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
