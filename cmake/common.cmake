include(cmake/update_key.cmake)

# The configured update key, when there is one, as the core's update_key.cpp takes it.
set(FRAMIX_UPDATE_KEY_BYTES "")
if(FRAMIX_UPDATE_KEY)
  get_filename_component(_update_key "${FRAMIX_UPDATE_KEY}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
  set(FRAMIX_UPDATE_KEY_BYTES "${CMAKE_BINARY_DIR}/generated/update_key.inc")
  framix_public_key_initialisers("${_update_key}" "${FRAMIX_UPDATE_KEY_BYTES}")
  # The bytes are taken from the file when the build is configured: a new key written over
  # the same file configures it again, so no build keeps the key it replaced.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_update_key}")
else()
  message(STATUS "FRAMIX_UPDATE_KEY is not set: this build looks for no update and installs none")
endif()

if(FRAMIX_RELEASE_NUMBER AND NOT FRAMIX_RELEASE_NUMBER MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "FRAMIX_RELEASE_NUMBER must be a number from 1 up: ${FRAMIX_RELEASE_NUMBER}")
endif()

# The core library: the portable modules plus the platform glue of this build.
function(framix_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${FRAMIX_WARNINGS})
  target_compile_definitions(${name} PUBLIC FRAMIX_WEB_HOST="${FRAMIX_WEB_HOST}")
  if(FRAMIX_RELEASE_NUMBER)
    target_compile_definitions(${name} PUBLIC FRAMIX_RELEASE_NUMBER=${FRAMIX_RELEASE_NUMBER})
  endif()
  if(FRAMIX_UPDATE_KEY_BYTES)
    target_compile_definitions(${name} PRIVATE FRAMIX_UPDATE_KEY_BYTES="${FRAMIX_UPDATE_KEY_BYTES}")
  endif()
  target_link_libraries(${name} PUBLIC framix_turbojpeg JPEG::JPEG ZLIB::ZLIB)
endfunction()

# The platform services' stand-ins, over the core, for whatever tests or measures the core.
function(framix_fakes_library)
  if(FRAMIX_FAKE_SOURCES)
    add_library(framix_fakes STATIC ${FRAMIX_FAKE_SOURCES})
    target_compile_options(framix_fakes PRIVATE ${FRAMIX_WARNINGS})
    target_link_libraries(framix_fakes PUBLIC framix_core)
  else()
    add_library(framix_fakes INTERFACE)
    target_link_libraries(framix_fakes INTERFACE framix_core)
  endif()
endfunction()

function(framix_add_gtest_sources)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()
