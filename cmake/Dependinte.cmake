# Third-party code: nlohmann/json (header-only) and GoogleTest, both from Debian's packages.

# The cross compiler must not see /usr/include, so the json headers are copied into the build tree.
set(LANSATOR_JSON_SURSA /usr/include/nlohmann CACHE PATH "nlohmann/json headers (Debian's nlohmann-json3-dev)")
if(NOT EXISTS ${LANSATOR_JSON_SURSA}/json.hpp)
  message(FATAL_ERROR "nlohmann/json not found at ${LANSATOR_JSON_SURSA}: run scripts/setup.sh")
endif()
set(json_copie ${CMAKE_BINARY_DIR}/extern/include)
file(COPY ${LANSATOR_JSON_SURSA} DESTINATION ${json_copie})
add_library(nlohmann_json_extern INTERFACE)
target_include_directories(nlohmann_json_extern SYSTEM INTERFACE ${json_copie})
target_compile_definitions(nlohmann_json_extern INTERFACE JSON_USE_IMPLICIT_CONVERSIONS=1)

if(LANSATOR_TESTE)
  set(LANSATOR_GTEST_SURSA /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest)")
  if(NOT EXISTS ${LANSATOR_GTEST_SURSA}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found at ${LANSATOR_GTEST_SURSA}: run scripts/setup.sh")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${LANSATOR_GTEST_SURSA} ${CMAKE_BINARY_DIR}/extern/googletest EXCLUDE_FROM_ALL)
endif()

# zstd: Debian's libzstd-dev natively; for Windows the static library that scripts/zstd-windows.sh
# builds from Debian's source package of the same version.
add_library(lansator_zstd INTERFACE)
if(WIN32)
  set(LANSATOR_ZSTD_WINDOWS ${CMAKE_SOURCE_DIR}/extern/zstd-windows/${CMAKE_SYSTEM_PROCESSOR}
      CACHE PATH "Static zstd for this Windows architecture (scripts/zstd-windows.sh)")
  if(NOT EXISTS ${LANSATOR_ZSTD_WINDOWS}/lib/libzstd.a)
    message(FATAL_ERROR "zstd for Windows not found at ${LANSATOR_ZSTD_WINDOWS}: run scripts/setup.sh")
  endif()
  target_include_directories(lansator_zstd SYSTEM INTERFACE ${LANSATOR_ZSTD_WINDOWS}/include)
  target_link_libraries(lansator_zstd INTERFACE ${LANSATOR_ZSTD_WINDOWS}/lib/libzstd.a)
else()
  find_path(LANSATOR_ZSTD_INCLUDE zstd.h)
  find_library(LANSATOR_ZSTD_LIB zstd)
  if(NOT LANSATOR_ZSTD_INCLUDE OR NOT LANSATOR_ZSTD_LIB)
    message(FATAL_ERROR "zstd not found (Debian's libzstd-dev): run scripts/setup.sh")
  endif()
  target_include_directories(lansator_zstd SYSTEM INTERFACE ${LANSATOR_ZSTD_INCLUDE})
  target_link_libraries(lansator_zstd INTERFACE ${LANSATOR_ZSTD_LIB})
endif()
