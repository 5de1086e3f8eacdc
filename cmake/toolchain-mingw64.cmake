# Cross-builds the Windows programs on Debian with MinGW-w64:
#
#   cmake -S . -B build-windows --toolchain cmake/toolchain-mingw64.cmake
#
# The -posix compilers are named on purpose: the win32-thread variant has no
# std::mutex or std::thread, and GoogleTest does not build with it. Programs
# are linked statically so that they need no MinGW DLL beside them. CTest runs
# the Windows test programs through Wine (scripts/wine-run).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRENOK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRENOK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRENOK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRENOK_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRENOK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

get_filename_component(BRENOK_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRENOK_WINE_RUN})

# The Qt desktop program and the benchmarks need libraries that Debian has
# for Linux only; the Windows build holds the core, the platform services,
# brenok-report and the tests.
set(BRENOK_BUILD_GUI OFF CACHE BOOL "Build the Qt desktop program")
set(BRENOK_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks")
