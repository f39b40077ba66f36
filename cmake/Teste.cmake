# lansator_test(NUME SURSE a.cpp b.cpp BIBLIOTECI x y)
# Declares a GoogleTest program and registers its tests with CTest. In the Windows build the
# tests run under Wine, through the cross-compiling emulator set below.
include(GoogleTest)

# A test program under Wine is ended by wine-run.sh before CTest's own limit (TIMEOUT below)
# would end it: wine-run.sh also ends the programs it started, which Wine detaches from it.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    "env;LANSATOR_WINE_SECUNDE=280;LANSATOR_WINE_CURATA=1;${PROJECT_SOURCE_DIR}/scripts/wine-run.sh;${CMAKE_BINARY_DIR}/wineprefix")
  set(LANSATOR_PLATFORMA wine)
else()
  set(LANSATOR_PLATFORMA nativ)
endif()

function(lansator_test nume)
  cmake_parse_arguments(T "" "" "SURSE;BIBLIOTECI;PROPRIETATI" ${ARGN})
  add_executable(${nume} ${T_SURSE})
  lansator_avertismente(${nume})
  target_include_directories(${nume} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${nume} PRIVATE ${T_BIBLIOTECI} GTest::gmock GTest::gtest_main)
  if(WIN32)
    target_sources(${nume} PRIVATE ${PROJECT_SOURCE_DIR}/tests/ajutor/IesireNebufferizata.cpp)
  endif()
  # Listed when CTest runs, not after the build: the i686 tree is built on machines that cannot
  # run its programs.
  gtest_discover_tests(${nume}
    TEST_PREFIX "${LANSATOR_PLATFORMA}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 ${T_PROPRIETATI})
endfunction()
