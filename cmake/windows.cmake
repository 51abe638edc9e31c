include(cmake/common.cmake)

# One self-contained executable: no MinGW runtime DLLs beside it.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

set(FRAMIX_WIN32_LIBS comctl32 comdlg32 gdi32 msimg32 shell32 ole32 oleaut32 uuid
    ws2_32 advapi32 user32 kernel32 uxtheme bcrypt shlwapi)

framix_core_library(framix_core ${FRAMIX_SOURCES_PORTABLE} ${FRAMIX_SOURCES_WIN32})
target_link_libraries(framix_core PUBLIC ${FRAMIX_WIN32_LIBS})

set(FRAMIX_BUILD_EXE ON)
if(FRAMIX_MODULES AND NOT "app" IN_LIST FRAMIX_MODULES)
  set(FRAMIX_BUILD_EXE OFF)
endif()
if(FRAMIX_BUILD_EXE)
  add_executable(Framix WIN32 src/app/win32/winmain.cpp res/framix.rc)
  target_compile_options(Framix PRIVATE ${FRAMIX_WARNINGS})
  target_link_options(Framix PRIVATE -municode)
  target_link_libraries(Framix PRIVATE framix_core)
  # The batch crop for scripts: a console program beside Framix.exe.
  add_executable(FramixBatch tools/framix_batch.cpp)
  target_compile_options(FramixBatch PRIVATE ${FRAMIX_WARNINGS})
  target_link_options(FramixBatch PRIVATE -municode)
  target_link_libraries(FramixBatch PRIVATE framix_core)
endif()

# A release tree (scripts/release) builds the program alone.
if(NOT FRAMIX_TESTS)
  return()
endif()

# The same program with its web host on a loopback port and the update key of this tree's
# test key pair, for the tests that start it: the end-to-end update test listens on a port
# of the system's choosing, names it in the environment variable below for the program it
# starts, and signs with that key, so no test's program ever reaches the real host. The
# product above keeps the configured host and key.
set(FRAMIX_TEST_KEY_FOLDER "${CMAKE_BINARY_DIR}/update-test-key")
framix_test_key_pair("${FRAMIX_TEST_KEY_FOLDER}")
set(FRAMIX_LOOPBACK_PORT_VARIABLE FRAMIX_LOOPBACK_PORT)
if(FRAMIX_BUILD_EXE)
  add_executable(FramixLoopback WIN32 src/app/win32/winmain.cpp src/app/maker_host.cpp
                 src/update/update_key.cpp res/framix.rc)
  target_compile_options(FramixLoopback PRIVATE ${FRAMIX_WARNINGS})
  target_compile_definitions(FramixLoopback PRIVATE
                             FRAMIX_MAKER_PORT_VARIABLE="${FRAMIX_LOOPBACK_PORT_VARIABLE}"
                             FRAMIX_UPDATE_KEY_BYTES="${FRAMIX_TEST_KEY_FOLDER}/public.inc")
  target_link_options(FramixLoopback PRIVATE -municode)
  target_link_libraries(FramixLoopback PRIVATE framix_core)
  # scripts/release compiles its host into the release it makes, so the release test's port
  # is fixed when the tree is configured: taken from the tree's path, so that trees built
  # side by side do not collide.
  string(MD5 _tree_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${_tree_hash}" 0 4 _tree_hex)
  math(EXPR FRAMIX_RELEASE_TEST_PORT "0x${_tree_hex} % 10000 + 20000")
endif()

# Windows tests run under Wine through the emulator wrapper (prefix set up by scripts/setup).
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-exec)
framix_fakes_library()
framix_add_gtest_sources()
add_executable(framix_win_tests ${FRAMIX_TESTS_PORTABLE} ${FRAMIX_TESTS_WIN32})
target_include_directories(framix_win_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(framix_win_tests PRIVATE ${FRAMIX_WARNINGS})
target_compile_definitions(framix_win_tests PRIVATE FRAMIX_EXE_NAME="Framix.exe"
                           FRAMIX_TEST_KEY_PUBLIC="${FRAMIX_TEST_KEY_FOLDER}/public.inc"
                           FRAMIX_TEST_KEY_PRIVATE="${FRAMIX_TEST_KEY_FOLDER}/private.inc")
target_link_libraries(framix_win_tests PRIVATE framix_fakes GTest::gmock GTest::gtest_main)
set_target_properties(framix_win_tests PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-exec)
if(FRAMIX_BUILD_EXE)
  add_dependencies(framix_win_tests Framix FramixBatch FramixLoopback)
  target_compile_definitions(framix_win_tests PRIVATE
                             FRAMIX_LOOPBACK_PORT_VARIABLE="${FRAMIX_LOOPBACK_PORT_VARIABLE}")
endif()
add_test(NAME windows COMMAND framix_win_tests --gtest_brief=1
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
# Wine takes the user locale from LANG: "." and code page 1252 by default, "," and 1251
# under Russian. Tests named *Locale* run again under the Russian one.
add_test(NAME windows_ru COMMAND framix_win_tests --gtest_brief=1 --gtest_filter=*Locale*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(windows_ru PROPERTIES ENVIRONMENT "LANG=ru_RU.UTF-8")
# A Windows program cannot limit its own file sizes; the tests named *FileSizeLimit* run
# once more under `ulimit -f` (8 MiB, above any file Wine's own server writes), so that a
# write fails as on a full disk. SIGXFSZ is ignored, so the write fails instead of ending us.
add_test(NAME windows_file_size_limit
         COMMAND bash -c "trap '' XFSZ; ulimit -f 8192; exec \"$@\"" framix-limit
                 ${PROJECT_SOURCE_DIR}/scripts/wine-exec $<TARGET_FILE:framix_win_tests>
                 --gtest_brief=1 --gtest_filter=*FileSizeLimit*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(windows_file_size_limit PROPERTIES ENVIRONMENT "FRAMIX_FILE_SIZE_LIMIT=8388608")
# scripts/release from end to end: it builds release 7 with this tree's test key and the
# loopback host in a release tree of its own, and the test installs what it made through the
# program of release 6 (FramixLoopback.exe), which must take it as the maker's.
if(FRAMIX_BUILD_EXE)
  add_test(NAME windows_release
           COMMAND bash -c "rm -rf \"$1\" && FRAMIX_RELEASE_OUT=\"$1\" FRAMIX_RELEASE_TREE=\"$2\" \"$3\" 7 \"$4/private.pem\" \"$4/public.pem\" && exec \"$5\" \"$6\" --gtest_brief=1 --gtest_filter=*ReleaseScript*"
                   framix-release ${CMAKE_BINARY_DIR}/release-test ${CMAKE_BINARY_DIR}/release-tree
                   ${PROJECT_SOURCE_DIR}/scripts/release ${FRAMIX_TEST_KEY_FOLDER}
                   ${PROJECT_SOURCE_DIR}/scripts/wine-exec $<TARGET_FILE:framix_win_tests>
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(windows_release PROPERTIES ENVIRONMENT
                       "FRAMIX_WEB_HOST=127.0.0.1:${FRAMIX_RELEASE_TEST_PORT};FRAMIX_RELEASE_URL=http://127.0.0.1:${FRAMIX_RELEASE_TEST_PORT}/release/of.zip;FRAMIX_RELEASE_TEST=1")
endif()
