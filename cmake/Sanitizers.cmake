# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Sanitizer and fuzzing builds (scripts/sanitize.sh, scripts/fuzz.sh). Included once, from the
# top level right after project(), so the flags reach every target.
include_guard(GLOBAL)

option(HULLREF_SANITIZE "Build everything with AddressSanitizer, LeakSanitizer and UBSan" OFF)
option(HULLREF_FUZZ "Build the fuzz targets with libFuzzer (needs clang++); implies the sanitizers" OFF)

if(HULLREF_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HULLREF_FUZZ needs clang++ (libFuzzer): set CMAKE_CXX_COMPILER=clang++")
endif()

if(HULLREF_SANITIZE OR HULLREF_FUZZ)
    # LeakSanitizer comes with AddressSanitizer on Linux. No recovery: the first finding fails
    # the test that caused it.
    set(hullref_sanitizer_flags
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    if(NOT HULLREF_FUZZ)
        # The vptr check probes memory through a pipe, which fails (a false report) in the tests
        # that run out of file descriptors on purpose.
        list(APPEND hullref_sanitizer_flags -fno-sanitize=vptr)
    endif()
    add_compile_options(${hullref_sanitizer_flags})
    add_link_options(${hullref_sanitizer_flags})
endif()

if(HULLREF_FUZZ)
    # Coverage for every library the targets reach; only the fuzz targets link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
