#!/usr/bin/env bash
# Installs and builds everything Lithona needs, then writes a CMake initial-cache
# file naming where it all lives. Safe to run again: every step is skipped when
# its result is already there, so a second run takes a second or two.
#
#   tools/deps.sh OUT.cmake
#
# - Debian packages: installed with apt-get (through sudo when not root).
# - SDL3 and SDL3_image: the system's when it has 3.2 or newer, else built from
#   Debian's source packages into a prefix under the user's cache directory.
# - Dear ImGui 1.92: unpacked from Debian's source package into the same cache;
#   the project compiles it itself.
# Debian's source packages come through a private apt configuration (own sources
# list, lists and cache) that reuses the mirror of the system's apt sources, so
# the system's apt set-up is never changed.
set -euo pipefail

out=${1:?usage: tools/deps.sh OUT.cmake}
cache=${LITHONA_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lithona-deps}

sdl_pkg=libsdl3 sdl_suite=trixie
image_pkg=libsdl3-image image_suite=trixie
imgui_pkg=imgui imgui_suite=forky

packages=(
  build-essential dpkg-dev cmake ninja-build pkg-config xz-utils
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev libxfixes-dev libxtst-dev
  libgl1 libegl1 libgl1-mesa-dri
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev # make fuzz: clang with libFuzzer and the sanitizer runtimes
  fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick openbox
  file desktop-file-utils
)

say() { printf 'deps: %s\n' "$*" >&2; }
die() { printf 'deps: error: %s\n' "$*" >&2; exit 1; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The Debian mirror the system already uses, read from its apt sources
# (deb822 ".sources" files or one-line "sources.list" entries).
system_mirror() {
  local f uri
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri=$(awk '/^URIs:/ {for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) {print $i; exit}}' "$f")
    [ -n "$uri" ] && { echo "${uri%/}"; return; }
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    uri=$(awk '$1 == "deb" {for (i = 2; i <= NF; i++) if ($i ~ /^(https?|ftp):\/\/.*\/debian\/?$/) {print $i; exit}}' "$f")
    [ -n "$uri" ] && { echo "${uri%/}"; return; }
  done
  die "no Debian mirror found in the system's apt sources"
}

apt_private() {
  local root=$cache/apt
  apt-get -o Dir::Etc::SourceList="$root/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$root/lists" -o Dir::Cache="$root/cache" \
    -o APT::Sandbox::User=root -o Debug::NoLocking=1 "$@"
}

private_apt_update() {
  local root=$cache/apt mirror
  mkdir -p "$root/lists/partial" "$root/cache/archives/partial"
  [ -f "$root/updated" ] && return 0
  mirror=$(system_mirror)
  local key=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -f "$key" ] || die "missing $key (package debian-archive-keyring)"
  cat >"$root/sources.list" <<LIST
deb-src [signed-by=$key] $mirror trixie main
deb-src [signed-by=$key] $mirror forky main
deb [signed-by=$key] $mirror trixie main
LIST
  say "reading Debian's package lists"
  apt_private -qq update
  touch "$root/updated"
}

# Unpacks source package $1 from suite $2 into $cache/src/$1-VERSION (Debian's
# patches applied) and prints that directory.
fetch_source() {
  local pkg=$1 suite=$2 dir version
  local unpacked=("$cache/src/$pkg-"[0-9]*/)  # sorted; the pattern itself when none
  dir=${unpacked[0]}
  if [ -d "$dir" ] && [ -f "$dir/.unpacked" ]; then echo "${dir%/}"; return; fi
  private_apt_update
  version=$(apt_private -qq source --print-uris "$pkg/$suite" 2>/dev/null | awk '/\.dsc/ {print $2}' | sed -E 's/^[^_]+_(.*)\.dsc$/\1/')
  [ -n "$version" ] || die "Debian has no source package $pkg in $suite"
  local work=$cache/src/download-$pkg
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt_private -qq source --download-only "$pkg/$suite" >/dev/null 2>&1) || die "could not download $pkg/$suite"
  dir=$cache/src/$pkg-$version
  rm -rf "$dir"
  (cd "$work" && dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null) || die "could not unpack $pkg"
  rm -rf "$work"
  touch "$dir/.unpacked"
  echo "$dir"
}

build_cmake_project() {
  local src=$1 build=$2 prefix=$3
  shift 3
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >/dev/null
  cmake --build "$build" >/dev/null
  cmake --install "$build" >/dev/null
}

sdl_prefix() {
  if pkg-config --atleast-version=3.2.0 sdl3 2>/dev/null && pkg-config --exists sdl3-image 2>/dev/null; then
    return 0 # the system's own; CMake finds it unaided
  fi
  local sdl_src image_src prefix
  sdl_src=$(fetch_source "$sdl_pkg" "$sdl_suite")
  image_src=$(fetch_source "$image_pkg" "$image_suite")
  prefix=$cache/prefix/$(basename "$sdl_src")+$(basename "$image_src")
  if [ ! -f "$prefix/.built" ]; then
    say "building $(basename "$sdl_src") and $(basename "$image_src") (a few minutes, once)"
    rm -rf "$prefix" "$cache/build"
    build_cmake_project "$sdl_src" "$cache/build/sdl" "$prefix" \
      -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_INSTALL_TESTS=OFF \
      -DSDL_X11=ON -DSDL_WAYLAND=OFF -DSDL_VULKAN=OFF
    build_cmake_project "$image_src" "$cache/build/image" "$prefix" \
      -DSDLIMAGE_SAMPLES=OFF -DSDLIMAGE_TESTS=OFF -DSDLIMAGE_VENDORED=OFF -DSDLIMAGE_BACKEND_STB=ON \
      -DSDLIMAGE_AVIF=OFF -DSDLIMAGE_JXL=OFF -DSDLIMAGE_TIF=OFF -DSDLIMAGE_WEBP=OFF
    rm -rf "$cache/build"
    touch "$prefix/.built"
  fi
  echo "$prefix"
}

main() {
  install_packages
  mkdir -p "$cache"
  local prefix imgui
  prefix=$(sdl_prefix)
  imgui=$(fetch_source "$imgui_pkg" "$imgui_suite")
  grep -Eq '#define IMGUI_VERSION +"1\.92' "$imgui/imgui.h" ||
    die "$imgui is not Dear ImGui 1.92.x ($(grep -m1 '#define IMGUI_VERSION ' "$imgui/imgui.h"))"
  local font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  [ -f "$font" ] || die "missing $font (package fonts-dejavu-core)"
  mkdir -p "$(dirname "$out")"
  {
    echo "set(LITHONA_IMGUI_DIR \"$imgui\" CACHE PATH \"Dear ImGui sources\")"
    echo "set(LITHONA_FONT_SOURCE \"$font\" CACHE FILEPATH \"TrueType font installed as the UI font\")"
    [ -n "$prefix" ] && echo "set(CMAKE_PREFIX_PATH \"$prefix\" CACHE PATH \"SDL3 prefix\")"
  } >"$out.tmp"
  mv "$out.tmp" "$out"
}

main
