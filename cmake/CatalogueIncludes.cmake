# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Fails when a file of catalogue/ includes Qt or a header of another room: the catalogue is the
# standard library's alone, so that its tests and the builder need no GUI.
# cmake -DSOURCE_DIR=<project> -P CatalogueIncludes.cmake
file(GLOB sources ${SOURCE_DIR}/catalogue/*.h ${SOURCE_DIR}/catalogue/*.cpp)
if(NOT sources)
    message(FATAL_ERROR "no sources in ${SOURCE_DIR}/catalogue")
endif()
set(faults "")
foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        if(line MATCHES "<Q[A-Za-z]*[>/.]|<qt|\"(ui|tools|tests|bench)/|\"Q[A-Za-z]*\"")
            cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${SOURCE_DIR})
            list(APPEND faults "${source}: ${line}")
        endif()
    endforeach()
endforeach()
list(LENGTH sources count)
if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "catalogue/ includes what it must not:\n${text}")
endif()
message(STATUS "catalogue/: ${count} files include the standard library and catalogue/ only")
