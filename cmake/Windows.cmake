# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Windows builds of the program carry data/windows/hullref.rc: the manifest, the program icon
# that data/art renders (global property HULLREF_ICO_FILE) and the version record, whose numbers
# data/CMakeLists.txt writes (global property HULLREF_VERSION_HEADER_DIR).
enable_language(RC)

function(hullref_add_windows_resources target)
    set(windows_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../data/windows)
    cmake_path(NORMAL_PATH windows_dir)
    get_property(ico GLOBAL PROPERTY HULLREF_ICO_FILE)
    if(NOT ico)
        message(FATAL_ERROR "HULLREF_ICO_FILE is unset: data/art renders the icon first")
    endif()
    get_filename_component(ico_dir ${ico} DIRECTORY)
    get_property(version_dir GLOBAL PROPERTY HULLREF_VERSION_HEADER_DIR)
    set(rc ${windows_dir}/hullref.rc)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY
        OBJECT_DEPENDS ${ico} ${windows_dir}/hullref.manifest ${version_dir}/hullref_version.h)
    # The .rc names its files without folders; only the resource compiler gets these paths.
    target_include_directories(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:RC>:${ico_dir}> $<$<COMPILE_LANGUAGE:RC>:${windows_dir}>
        $<$<COMPILE_LANGUAGE:RC>:${version_dir}>)
    if(TARGET hullref_ico)
        add_dependencies(${target} hullref_ico)
    endif()
    # The MSVC linker would embed a manifest of its own as resource 24/1 too.
    if(MSVC)
        target_link_options(${target} PRIVATE /MANIFEST:NO)
    endif()
endfunction()
