#!/usr/bin/env bash
# Installs and cross-builds everything Lithona's Windows build needs, then
# writes a CMake initial-cache file naming where it all lives. Safe to run
# again: every step is skipped when its result is already there.
#
#   tools/deps-windows.sh OUT.cmake
#
# - What the Linux build needs first (tools/deps.sh, whose helpers this script
#   shares): Dear ImGui's sources and the fonts are the same for both builds,
#   and the Linux build draws the rock strip and the icon for both.
# - Debian packages: the mingw-w64 cross compiler with POSIX threads, Wine to
#   run the tests and the program, NSIS for the installer.
# - SDL3 and SDL3_image, cross-built from the same Debian source packages as
#   the Linux build's, and GoogleTest from the sources Debian's googletest
#   package installs, each into a prefix under the cache's windows/ folder.
#   A prefix is named by its sources and a digest of its recipe (the function
#   that builds it and cmake/mingw-w64-x86_64.cmake), so a changed recipe
#   builds a new prefix and one once built is never rebuilt under a build
#   that uses it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
win_out=${1:?usage: tools/deps-windows.sh OUT.cmake}
linux_out=${win_out%.cmake}-linux.cmake
# shellcheck source=tools/deps.sh
source "$here/deps.sh" "$linux_out"
toolchain=$here/../cmake/mingw-w64-x86_64.cmake
toolchain=$(cd "$(dirname "$toolchain")" && pwd)/$(basename "$toolchain")

windows_packages=(
  g++-mingw-w64-x86-64-posix # brings the C compiler, binutils (windres) and the Windows headers
  wine wine64                # runs the tests and the program; 64-bit only
  nsis                       # the installer beside the zip
  googletest                 # GoogleTest's sources, built for Windows below
)

# Two compile jobs at most: the machine is shared.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}

install_windows_packages() {
  local missing=() p
  for p in "${windows_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

cross_build() {
  build_cmake_project "$@" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
}

# SDL3 with the renderers Debian's sources can build: they leave out the
# precompiled Direct3D shaders and Debian has no HLSL compiler to make them,
# so the renderer is OpenGL, with SDL's software renderer as the fallback.
# SDL3_image with its own stb decoder (PNG is all Lithona reads).
build_windows_sdl() {
  local sdl_src=$1 image_src=$2 build=$3 prefix=$4
  cross_build "$sdl_src" "$build/sdl" "$prefix" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_INSTALL_TESTS=OFF \
    -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_RENDER_GPU=OFF -DSDL_GPU=OFF
  cross_build "$image_src" "$build/image" "$prefix" \
    -DSDLIMAGE_SAMPLES=OFF -DSDLIMAGE_TESTS=OFF -DSDLIMAGE_VENDORED=OFF \
    -DSDLIMAGE_BACKEND_STB=ON -DSDLIMAGE_BACKEND_WIC=OFF \
    -DSDLIMAGE_AVIF=OFF -DSDLIMAGE_JXL=OFF -DSDLIMAGE_TIF=OFF -DSDLIMAGE_WEBP=OFF
}

# GoogleTest as static libraries; GoogleMock is not used.
build_windows_gtest() {
  local src=$1 build=$2 prefix=$3
  cross_build "$src" "$build/gtest" "$prefix" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF
}

# A short digest of the function named $1 and the toolchain file.
recipe_digest() {
  { declare -f "$1"; declare -f cross_build; cat "$toolchain"; } | sha256sum | cut -c1-12
}

# Builds, once, the prefix $cache/windows/NAME with the recipe $1 (a function
# taking its sources, a build directory and the prefix) and prints the prefix.
windows_prefix() {
  local recipe=$1 name=$2 what=$3
  shift 3
  local prefix=$cache/windows/$name build=$cache/windows/build/$name
  mkdir -p "$cache/windows"
  # One build at a time: another checkout may be running this script.
  exec 8>"$cache/windows/.$name.lock"
  flock 8
  if [ ! -f "$prefix/.built" ]; then
    say "cross-building $what for Windows (once)"
    rm -rf "$prefix" "$build"
    "$recipe" "$@" "$build" "$prefix"
    rm -rf "$build"
    touch "$prefix/.built"
  fi
  exec 8>&-
  echo "$prefix"
}

windows_main() {
  main # the Linux build's dependencies, and $linux_out
  install_windows_packages
  local sdl_src image_src gtest_src=/usr/src/googletest gtest_version sdl gtest
  sdl_src=$(fetch_source "$sdl_pkg" "$sdl_suite")
  image_src=$(fetch_source "$image_pkg" "$image_suite")
  gtest_version=$(dpkg-query -W -f='${Version}' googletest)
  sdl=$(windows_prefix build_windows_sdl \
    "$(basename "$sdl_src")+$(basename "$image_src")+$(recipe_digest build_windows_sdl)" \
    "$(basename "$sdl_src") and $(basename "$image_src") (about 15 minutes)" "$sdl_src" "$image_src")
  gtest=$(windows_prefix build_windows_gtest "googletest-$gtest_version+$(recipe_digest build_windows_gtest)" \
    "GoogleTest $gtest_version" "$gtest_src")
  local wine
  wine=$(command -v wine) || die "wine is not on PATH after installing it"
  mkdir -p "$(dirname "$win_out")"
  # What both builds share comes from the Linux one's file; the rest is
  # Windows' own. FORCE: a build directory configured before takes what this
  # run found.
  {
    echo "include(\"$(cd "$(dirname "$linux_out")" && pwd)/$(basename "$linux_out")\")"
    echo "set(CMAKE_TOOLCHAIN_FILE \"$toolchain\" CACHE FILEPATH \"mingw-w64 toolchain\" FORCE)"
    echo "set(CMAKE_PREFIX_PATH \"$sdl;$gtest\" CACHE PATH \"Windows prefixes\" FORCE)"
    echo "set(SDL3_DIR \"$sdl/lib/cmake/SDL3\" CACHE PATH \"SDL3 package\" FORCE)"
    echo "set(SDL3_image_DIR \"$sdl/lib/cmake/SDL3_image\" CACHE PATH \"SDL3_image package\" FORCE)"
    echo "set(GTest_DIR \"$gtest/lib/cmake/GTest\" CACHE PATH \"GoogleTest package\" FORCE)"
    echo "set(LITHONA_WINE \"$wine\" CACHE FILEPATH \"Wine, which runs the tests\" FORCE)"
  } >"$win_out.tmp"
  mv "$win_out.tmp" "$win_out"
}

windows_main
