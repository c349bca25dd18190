# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# threads flavour). The programs are linked statically, so they need no
# DLL of the compiler beside them. Tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PENNARIL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PENNARIL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PENNARIL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PENNARIL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PENNARIL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages built for the target (GoogleTest) are found through CMAKE_PREFIX_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(PENNARIL_WINE NAMES wine wine64)
if(PENNARIL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PENNARIL_WINE})
endif()
