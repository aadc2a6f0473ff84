# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Installs the build (stripped, as packagers do) into a temporary prefix and checks that the
# installed program still carries the catalogue, byte for byte.
set(prefix "${BUILD_DIR}/install-test")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" --strip
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
    message(FATAL_ERROR "cmake --install --strip failed: ${rc}")
endif()
set(installed "${prefix}/bin/hullref")
execute_process(COMMAND "${HULLBLOCK}" dump "${installed}" "${prefix}/base.tsv" "${prefix}/series.tsv"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc)
    message(FATAL_ERROR "the installed program carries no catalogue: ${err}")
endif()
foreach(table base_hulls.tsv series.tsv)
    string(REPLACE "_hulls" "" short "${table}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${prefix}/${short}" "${SOURCE_DIR}/data/${table}"
                    RESULT_VARIABLE rc)
    if(rc)
        message(FATAL_ERROR "the installed catalogue differs from data/${table}")
    endif()
endforeach()
execute_process(COMMAND objdump -h "${installed}" OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.debug_info")
    message(FATAL_ERROR "the installed program was not stripped")
endif()
file(REMOVE_RECURSE "${prefix}")
