# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64). The posix
# variant of the compiler has the whole C++ thread library; -static puts the C++ and threads
# runtimes into each .exe, so that Wine needs no MinGW DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HULLREF_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HULLREF_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HULLREF_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HULLREF_MINGW_TRIPLE}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${HULLREF_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Lets ctest and gtest_discover_tests run the .exe files.
find_program(HULLREF_WINE wine)
if(HULLREF_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HULLREF_WINE})
endif()
