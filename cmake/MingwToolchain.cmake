# Cross-builds for Windows with Debian's mingw-w64 compilers (packages g++-mingw-w64-x86-64-posix
# and g++-mingw-w64-i686-posix), whose "posix" variants carry the threads that std::thread needs:
#     cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake
#     cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake -DQX_MINGW_ARCH=i686
# scripts/windows.sh makes both.
set(QX_MINGW_ARCH x86_64 CACHE STRING "The Windows processor to build for: x86_64 or i686")
set_property(CACHE QX_MINGW_ARCH PROPERTY STRINGS x86_64 i686)
if(NOT QX_MINGW_ARCH MATCHES "^(x86_64|i686)$")
    message(FATAL_ERROR "QX_MINGW_ARCH is x86_64 or i686, not ${QX_MINGW_ARCH}")
endif()
# The checks that CMake compiles in test projects read this file again, and need the setting.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QX_MINGW_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${QX_MINGW_ARCH})

set(qx_mingw_triplet ${QX_MINGW_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${qx_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${qx_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${qx_mingw_triplet}-windres)

# Libraries and headers come from the cross tree only; programs that the build runs, from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${qx_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The optimised build at -O2, as the build of the tests on Linux: at -O3, GCC 12 warns of
# overlapping copies inside std::string that cannot happen (GCC bug 105329), and warnings are
# errors.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the optimised build")
