# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Every test has a label, so that each group that HACKING names (ctest -L
# unit, x, e2e, orca, package) runs all of it and nothing falls between them.
# Run by ctest as the test "labels": cmake -DCTEST=... -DBUILD=... -P labels.cmake
execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "ctest could not list the tests of ${BUILD}")
endif()
string(JSON count LENGTH "${listing}" tests)
set(unlabelled "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${listing}" tests ${i} name)
    set(labels "")
    string(JSON properties ERROR_VARIABLE none GET "${listing}" tests ${i} properties)
    if(NOT none)
        string(JSON length LENGTH "${properties}")
        if(length GREATER 0)
            math(EXPR end "${length} - 1")
            foreach(p RANGE ${end})
                string(JSON property GET "${properties}" ${p} name)
                if(property STREQUAL "LABELS")
                    string(JSON labels GET "${properties}" ${p} value)
                endif()
            endforeach()
        endif()
    endif()
    if(labels STREQUAL "" OR labels STREQUAL "[]")
        list(APPEND unlabelled ${name})
    endif()
endforeach()
if(unlabelled)
    list(JOIN unlabelled ", " names)
    message(FATAL_ERROR "tests without a label (give each one in tests/CMakeLists.txt): ${names}")
endif()
message(STATUS "all ${count} tests have a label")
