# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# The catalogue travels as a block appended to the executable that reads it.

# A cross build uses a block builder built for the host.
if(HULLBLOCK_EXECUTABLE AND NOT TARGET hullblock)
    add_executable(hullblock IMPORTED GLOBAL)
    set_target_properties(hullblock PROPERTIES IMPORTED_LOCATION "${HULLBLOCK_EXECUTABLE}")
endif()
set(HULLREF_BLOCK_FILE ${CMAKE_BINARY_DIR}/data/hullref.block)

# Appends the shipped block to the target's file after every link; a changed block relinks.
function(hullref_attach_catalogue target)
    add_dependencies(${target} hullref_block)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${HULLREF_BLOCK_FILE})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND hullblock attach $<TARGET_FILE:${target}> ${HULLREF_BLOCK_FILE}
        VERBATIM)
endfunction()

# Installs the target and attaches the block again to the installed file, since stripping
# (cmake --install --strip) drops bytes that no section holds.
function(hullref_install_with_catalogue target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(CODE "
        set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\")
        execute_process(COMMAND \"$<TARGET_FILE:hullblock>\" attach \"\${installed}\" \"${HULLREF_BLOCK_FILE}\"
                        RESULT_VARIABLE attach_result)
        if(attach_result)
            message(FATAL_ERROR \"attaching the catalogue to \${installed} failed\")
        endif()")
endfunction()
