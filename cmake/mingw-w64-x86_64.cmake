# Builds for 64-bit Windows with Debian's MinGW-w64 compilers of the posix
# thread model (std::thread and std::mutex need it). The runtimes are linked
# in, so the program imports only Windows' own DLLs. Programs built here run
# under Wine (tools/wine-run.sh), which is how CTest runs the Windows tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PADDLEBALL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PADDLEBALL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PADDLEBALL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PADDLEBALL_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW-w64 tree only; programs run at
# build time (CMake itself, bash) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PADDLEBALL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
