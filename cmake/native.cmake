include(cmake/common.cmake)

if(FRAMIX_FUZZ)
  # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

framix_core_library(framix_core ${FRAMIX_SOURCES_PORTABLE} ${FRAMIX_SOURCES_POSIX})
find_package(Threads REQUIRED)
# Natively the update signatures are checked (and, by the tests and the signing tool, made)
# with OpenSSL's libcrypto; the Windows program uses the system's own CNG.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(framix_core PUBLIC Threads::Threads OpenSSL::Crypto)

if(FRAMIX_FUZZ)
  add_subdirectory(fuzz)
  return()
endif()

# Signs update archives for the maker: scripts/sign-update.
add_executable(framix_sign_update tools/sign_update.cpp)
target_compile_options(framix_sign_update PRIVATE ${FRAMIX_WARNINGS})
target_link_libraries(framix_sign_update PRIVATE framix_core)

# The batch crop for scripts.
add_executable(framix-batch tools/framix_batch.cpp)
target_compile_options(framix-batch PRIVATE ${FRAMIX_WARNINGS})
target_link_libraries(framix-batch PRIVATE framix_core)

if(NOT FRAMIX_TESTS)
  return()
endif()

framix_fakes_library()
framix_add_gtest_sources()
add_executable(framix_tests ${FRAMIX_TESTS_PORTABLE} ${FRAMIX_TESTS_POSIX})
target_include_directories(framix_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(framix_tests PRIVATE ${FRAMIX_WARNINGS})
target_link_libraries(framix_tests PRIVATE framix_fakes GTest::gmock GTest::gtest_main)
add_test(NAME native COMMAND framix_tests --gtest_brief=1)

find_package(benchmark QUIET)
if(benchmark_FOUND AND (NOT FRAMIX_MODULES OR "image" IN_LIST FRAMIX_MODULES))
  add_subdirectory(bench)
endif()

# The build's own scripts, run as a user runs them.
add_test(NAME update_key_reconfigures
         COMMAND ${PROJECT_SOURCE_DIR}/tests/scripts/update_key_reconfigures.sh ${PROJECT_SOURCE_DIR})
