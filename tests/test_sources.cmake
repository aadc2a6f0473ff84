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
    ui/look_test.cpp
    ui/minimum_fields_test.cpp
    ui/results_page_test.cpp
    ui/search_page_test.cpp
    ui/window_test.cpp)
foreach(list HULLREF_TEST_SUPPORT_SOURCES HULLREF_CATALOGUE_TEST_SOURCES HULLREF_UI_TEST_SOURCES)
    list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
set(HULLREF_UI_DENSITY_TESTS
    WindowTest.PicturesAreDrawnFromSourcesOfTheScreensDensity
    Look.GroupBoxFramesRunThroughTheirTitlesAboveTheContent
    Look.EveryCharacterShownLeavesInk)
list(JOIN HULLREF_UI_DENSITY_TESTS : HULLREF_UI_DENSITY_FILTER)
# What the About picture shows, as its artwork describes it: the window names the picture so.
set(HULLREF_ABOUT_ART ${CMAKE_CURRENT_LIST_DIR}/../data/art/about.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HULLREF_ABOUT_ART})
file(READ ${HULLREF_ABOUT_ART} HULLREF_ABOUT_SVG)
string(REGEX MATCH "<desc>([^<]*)</desc>" HULLREF_ABOUT_DESC "${HULLREF_ABOUT_SVG}")
set(HULLREF_UI_TEST_DEFINITIONS "ABOUT_ART_DESCRIPTION=\"${CMAKE_MATCH_1}\"")
