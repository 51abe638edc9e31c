# The core library: the portable modules plus the platform glue of this build.
function(framix_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${FRAMIX_WARNINGS})
  target_compile_definitions(${name} PUBLIC FRAMIX_WEB_HOST="${FRAMIX_WEB_HOST}")
  target_link_libraries(${name} PUBLIC JPEG::JPEG ZLIB::ZLIB)
endfunction()

function(framix_add_gtest_sources)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()
