# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# hullref_startup_programs(<name>...): start-up and its floors, built alike for the Linux
# benchmarks (bench/) and the Windows build (tests/install/windows); bench_<name> is built from
# bench/<name>.cpp. Only what they show differs.
function(hullref_startup_programs)
    foreach(name ${ARGN})
        set(target bench_${name})
        qt_add_executable(${target} ${PROJECT_SOURCE_DIR}/bench/${name}.cpp
                          ${PROJECT_SOURCE_DIR}/bench/first_paint.h)
        target_link_libraries(${target} PRIVATE hullui)
        set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
        hullref_attach_catalogue(${target})
    endforeach()
endfunction()
