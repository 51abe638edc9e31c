# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The -posix compilers are
# named because the win32 thread model's libstdc++ has no std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(FRAMIX_DEPS "$ENV{FRAMIX_DEPS}")
if(NOT FRAMIX_DEPS)
  set(FRAMIX_DEPS /var/cache/framix)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${FRAMIX_DEPS}/libjpeg-turbo-mingw")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static archives only: the product is one self-contained executable.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)  # read by some finders; FindZLIB needs ZLIB_USE_STATIC_LIBS
