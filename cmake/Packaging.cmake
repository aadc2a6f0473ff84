# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install rules (scripts/package.sh). CPack strips
# while installing, and hullref_install_with_catalogue attaches the block again afterwards.

set(HULLREF_MAINTAINER "hullref developers <hullref@example.org>")
set(HULLREF_HOMEPAGE "https://example.org/hullref")

# The documents every Debian package carries: its copyright, in Debian's machine-readable format
# with the text of the project's LICENSE, and, gzipped without a timestamp so that the package is
# reproducible, its changelog.
set(docs ${CMAKE_BINARY_DIR}/packaging)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" copyright_holders "${copyright_line}")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
list(FILTER licence_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
set(licence_text "")
foreach(line IN LISTS licence_lines)
    # The format's continuation lines: a space before each, a full stop for an empty one.
    if(line STREQUAL "" AND licence_text STREQUAL "")
        continue()
    elseif(line STREQUAL "")
        string(APPEND licence_text " .\n")
    else()
        string(APPEND licence_text " ${line}\n")
    endif()
endforeach()
if(NOT copyright_holders OR licence_text STREQUAL "")
    message(FATAL_ERROR "LICENSE holds no copyright line or no licence text")
endif()
file(WRITE ${docs}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: hullref
Upstream-Contact: ${HULLREF_MAINTAINER}
Source: ${HULLREF_HOMEPAGE}

Files: *
Copyright: ${copyright_holders}
License: Expat
Comment: The program, its catalogue tables, its artwork and pictures and its texts; the
 licence is the MIT licence of the project's LICENSE file.

License: Expat
${licence_text}")
# A release names the commit it was built from (scripts/release.sh sets HULLREF_COMMIT).
set(HULLREF_COMMIT "" CACHE STRING "The commit a release is built from, named in its changelog")
set(commit_line "")
if(HULLREF_COMMIT)
    set(commit_line "  * Built from commit ${HULLREF_COMMIT}.\n")
endif()
file(WRITE ${docs}/changelog
"hullref (${PROJECT_VERSION}) stable; urgency=medium

  * First release.
${commit_line}
 -- ${HULLREF_MAINTAINER}  Tue, 22 Dec 2026 12:00:00 +0000
")
execute_process(COMMAND gzip -9nf ${docs}/changelog RESULT_VARIABLE gzip_result)
if(gzip_result)
    message(FATAL_ERROR "gzip of the package changelog failed")
endif()
install(FILES ${docs}/copyright ${docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hullref)
set(CPACK_PACKAGE_VENDOR "hullref developers")
set(CPACK_PACKAGE_CONTACT "${HULLREF_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spaceship hull reference for «Кварцелинтовен: Велмурины»")
set(CPACK_PACKAGE_DESCRIPTION
    "Russian-language desktop reference for the spaceship hulls of the game.\n\
Five races and six ship types give thirty base hulls, which named series\n\
change. The information page shows any hull with its picture, description\n\
and effective characteristics; the search page lists every hull that meets\n\
minimum requirements.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY hullref)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HULLREF_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HULLREF_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window is laid out for Liberation Sans: another face clips its captions. Qt's own texts
# (context menus, standard buttons) come in Russian from Qt's translations where installed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# Directories as dpkg expects them, whatever the umask of the machine that packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
