# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# The sources of the test programs that both the Linux build (tests/CMakeLists.txt) and the
# Windows build (tests/install/windows) make, and the window tests run again at double density.
set(HULLREF_TEST_SUPPORT_SOURCES
    support/block_fixture.cpp
    support/child_process.cpp
    support/minimum_model.cpp)
set(HULLREF_CATALOGUE_TEST_SOURCES
    catalogue/block_reader_test.cpp
    catalogue/cp1251_test.cpp
    catalogue/description_claims_test.cpp
    catalogue/rules_test.cpp
    catalogue/search_test.cpp
    catalogue/shipped_catalogue_test.cpp)
set(HULLREF_UI_TEST_SOURCES
    ui/ui_test_main.cpp
    ui/accessibility_test.cpp
    ui/accessible_text_test.cpp
    ui/catalogue_text_test.cpp
    ui/about_page_test.cpp
    ui/desktop_test.cpp
    ui/info_page_test.cpp
    ui/layout_test.cpp
    ui/look_test.cpp
    ui/minimum_fields_test.cpp
    ui/page_keys_test.cpp
    ui/reader_questions_test.cpp
    ui/results_page_test.cpp
    ui/search_page_test.cpp
    ui/window_font_test.cpp
    ui/window_test.cpp)
set(HULLREF_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
foreach(list HULLREF_TEST_SUPPORT_SOURCES HULLREF_CATALOGUE_TEST_SOURCES HULLREF_UI_TEST_SOURCES)
    list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
# The ones of them that hold at any density, run also at Windows' 125 % and 150 %; the pictures
# come from sources of one or two device pixels a pixel.
set(HULLREF_UI_ANY_DENSITY_TESTS
    Look.GroupBoxFramesRunThroughTheirTitlesAboveTheContent
    Look.EveryCharacterShownLeavesInk
    Look.TheWindowsFacesDrawEveryCharacterInRegularAndBold
    Look.EditFieldsAreFramedOnEverySide
    Look.AtDensitiesOfNoWholeNumberTextIsLaidOutUnhinted
    ResultsPage.EverySeriesNameFitsItsColumn
    Layout.EveryControlLiesInsideItsGroupAndItsPageAndOverlapsNoOther
    Layout.TheResultsColumnsFitTheWindow)
set(HULLREF_UI_DENSITY_TESTS
    WindowTest.PicturesAreDrawnFromSourcesOfTheScreensDensity
    ${HULLREF_UI_ANY_DENSITY_TESTS})
list(JOIN HULLREF_UI_DENSITY_TESTS : HULLREF_UI_DENSITY_FILTER)
list(JOIN HULLREF_UI_ANY_DENSITY_TESTS : HULLREF_UI_ANY_DENSITY_FILTER)
# What the About picture shows, as its artwork describes it: the window names the picture so.
set(HULLREF_ABOUT_ART ${CMAKE_CURRENT_LIST_DIR}/../data/art/about.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HULLREF_ABOUT_ART})
file(READ ${HULLREF_ABOUT_ART} HULLREF_ABOUT_SVG)
string(REGEX MATCH "<desc>([^<]*)</desc>" HULLREF_ABOUT_DESC "${HULLREF_ABOUT_SVG}")
set(HULLREF_UI_TEST_DEFINITIONS "ABOUT_ART_DESCRIPTION=\"${CMAKE_MATCH_1}\"")

# hullref_test_program(<name> [WINDOW] [NO_CATALOGUE] [NO_TESTS] SOURCES ... LIBRARIES ...
#                      [DEFINITIONS ...])
# One declaration for both builds. A WINDOW program is a Qt executable. On Linux ctest finds its
# tests, each alone and all shuffled in one process, a window's offscreen; the Windows build's
# run under Wine from scripts/windows.sh, a window's with the offscreen platform linked in, since
# a static Qt carries only the plugins asked for. The program carries the shipped catalogue
# unless NO_CATALOGUE.
function(hullref_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW;NO_CATALOGUE;NO_TESTS" ""
                          "SOURCES;LIBRARIES;DEFINITIONS")
    if(arg_WINDOW)
        qt_add_executable(${name} ${arg_SOURCES})
    else()
        add_executable(${name} ${arg_SOURCES})
    endif()
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    if(arg_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(NOT arg_NO_CATALOGUE)
        hullref_attach_catalogue(${name})
    endif()
    if(arg_NO_TESTS)
        return()
    endif()
    if(WIN32 AND CMAKE_CROSSCOMPILING)
        if(arg_WINDOW)
            qt_import_plugins(${name} INCLUDE Qt6::QOffscreenIntegrationPlugin)
        endif()
        return()
    endif()
    set(offscreen "")
    if(arg_WINDOW)
        set(offscreen PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${offscreen})
    # The seed is printed first, so that no test passes only after, or without, another.
    add_test(NAME ${name}.ShuffledInOneProcess COMMAND ${name} --gtest_shuffle --gtest_repeat=2)
    if(arg_WINDOW)
        set_tests_properties(${name}.ShuffledInOneProcess ${offscreen})
    endif()
endfunction()

# The test programs both builds make.
macro(hullref_shared_test_programs)
    add_library(testsupport STATIC ${HULLREF_TEST_SUPPORT_SOURCES})
    target_link_libraries(testsupport PUBLIC hullcatalogue)
    hullref_test_program(catalogue_tests SOURCES ${HULLREF_CATALOGUE_TEST_SOURCES}
                         LIBRARIES testsupport GTest::gtest_main)
    if(HULLREF_BUILD_UI)
        hullref_test_program(ui_tests WINDOW SOURCES ${HULLREF_UI_TEST_SOURCES}
                             LIBRARIES hullui testsupport Qt6::Test GTest::gtest
                             DEFINITIONS ${HULLREF_UI_TEST_DEFINITIONS})
        hullref_test_program(ui_screenshots WINDOW NO_TESTS
                             SOURCES ${HULLREF_TESTS_DIR}/ui/screenshots.cpp
                             LIBRARIES hullui Qt6::Test)
    endif()
endmacro()
