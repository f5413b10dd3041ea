# Cross-building for 64-bit Windows with Debian's mingw-w64 (GCC with POSIX
# threads, package g++-mingw-w64-x86-64-posix). tools/deps-windows.sh builds
# SDL3, SDL3_image and GoogleTest with this file, and the Windows build of
# Lithona uses it too, so everything is compiled the same way.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(lithona_mingw x86_64-w64-mingw32)
# The "-posix" compilers: std::thread and std::mutex need the POSIX threads
# flavour of libstdc++ (the win32 flavour of GCC 12 has neither).
set(CMAKE_C_COMPILER ${lithona_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${lithona_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${lithona_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${lithona_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages are found in the prefixes named by CMAKE_PREFIX_PATH as well.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# GCC's own run-time (libgcc, libstdc++, winpthread) goes into every program
# and library: a Windows machine has none of their DLLs, and a program that
# needs one exits at start with no message.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
