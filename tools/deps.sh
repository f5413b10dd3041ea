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
#   SDL is built with both of its Linux desktop video drivers, Wayland (with
#   libdecor) and X11, so it runs natively on either kind of session, and with
#   D-Bus, so its file dialogs go through the desktop portal (GNOME's, KDE's)
#   where one runs and fall back to zenity elsewhere.
# - Dear ImGui 1.92: unpacked from Debian's source package into the same cache;
#   the project compiles it itself.
# - The UI font, Orbitron Bold (SIL Open Font License): fetched once with
#   `npm pack` from npm's configured registry into the cache. When npm cannot
#   reach it, the build uses DejaVu Sans Bold in its place and says so. DejaVu
#   Sans Bold is always named too: the program takes the glyphs Orbitron lacks
#   (accented, Cyrillic, Greek letters) from it.
# Debian's source packages come through a private apt configuration (own sources
# list, lists and cache) that reuses the mirror of the system's apt sources, so
# the system's apt set-up is never changed.
set -euo pipefail

out=${1:?usage: tools/deps.sh OUT.cmake}
cache=${LITHONA_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lithona-deps}

sdl_pkg=libsdl3 sdl_suite=trixie
image_pkg=libsdl3-image image_suite=trixie
imgui_pkg=imgui imgui_suite=forky
font_pkg=@expo-google-fonts/orbitron font_version=0.4.2

packages=(
  build-essential dpkg-dev cmake ninja-build pkg-config xz-utils
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev libxfixes-dev libxtst-dev
  libwayland-dev libxkbcommon-dev libdecor-0-dev libdecor-0-plugin-1-cairo wayland-protocols libegl-dev
  libdbus-1-dev # SDL's file dialogs through the desktop portal
  libgl1 libegl1 libgl1-mesa-dri
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev # make fuzz: clang with libFuzzer and the sanitizer runtimes
  clang-format # make format, and CI's check that every file follows .clang-format
  fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick openbox
  weston # the Wayland test's headless compositor
  dbus-daemon python3-dbus python3-gi # the file dialog tests' session bus and stand-in desktop portal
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
  # npm fetches the UI font; a Node.js that brings its own npm does as well.
  command -v npm >/dev/null || missing+=(npm)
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

# The build of SDL this script makes: a new tag builds into a new prefix, so a
# prefix once built is never rebuilt or removed under a build that uses it.
sdl_config=wayland+x11+dbus

sdl_prefix() {
  if pkg-config --atleast-version=3.2.0 sdl3 2>/dev/null && pkg-config --exists sdl3-image 2>/dev/null; then
    return 0 # the system's own; CMake finds it unaided
  fi
  local sdl_src image_src name prefix build
  sdl_src=$(fetch_source "$sdl_pkg" "$sdl_suite")
  image_src=$(fetch_source "$image_pkg" "$image_suite")
  name=$(basename "$sdl_src")+$(basename "$image_src")+$sdl_config
  prefix=$cache/prefix/$name
  build=$cache/build/$name
  mkdir -p "$cache/prefix"
  # One build at a time: another checkout may be running this script.
  exec 9>"$cache/prefix/.$name.lock"
  flock 9
  if [ ! -f "$prefix/.built" ]; then
    say "building $(basename "$sdl_src") ($sdl_config) and $(basename "$image_src") (a few minutes, once)"
    rm -rf "$prefix" "$build"
    build_cmake_project "$sdl_src" "$build/sdl" "$prefix" \
      -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_INSTALL_TESTS=OFF \
      -DSDL_X11=ON -DSDL_WAYLAND=ON -DSDL_WAYLAND_LIBDECOR=ON -DSDL_DBUS=ON -DSDL_VULKAN=OFF
    # SDL leaves out a driver whose libraries it does not find: make sure both
    # are in, Wayland windows get libdecor's decorations where needed, and
    # D-Bus is there for the portal's file dialogs (HAVE_DBUS_DBUS_H is what
    # turns on SDL_USE_LIBDBUS in SDL's sources).
    local config
    config=$(find "$build/sdl" -name SDL_build_config.h | head -n 1)
    for define in SDL_VIDEO_DRIVER_X11 SDL_VIDEO_DRIVER_WAYLAND SDL_VIDEO_DRIVER_WAYLAND_DYNAMIC_LIBDECOR HAVE_DBUS_DBUS_H; do
      grep -q "^#define $define " "$config" || die "SDL was configured without $define (see $build/sdl/CMakeCache.txt)"
    done
    build_cmake_project "$image_src" "$build/image" "$prefix" \
      -DSDLIMAGE_SAMPLES=OFF -DSDLIMAGE_TESTS=OFF -DSDLIMAGE_VENDORED=OFF -DSDLIMAGE_BACKEND_STB=ON \
      -DSDLIMAGE_AVIF=OFF -DSDLIMAGE_JXL=OFF -DSDLIMAGE_TIF=OFF -DSDLIMAGE_WEBP=OFF
    rm -rf "$build"
    touch "$prefix/.built"
  fi
  exec 9>&-
  echo "$prefix"
}

# Fetches the Orbitron font package once and prints the directory holding
# Orbitron-Bold.ttf and its licence; prints nothing when npm cannot fetch it.
orbitron_dir() {
  local dir=$cache/fonts/orbitron-$font_version work
  local unreachable=$cache/fonts/orbitron-$font_version.unreachable
  if [ -f "$dir/.fetched" ]; then echo "$dir"; return; fi
  # After a failed fetch, an hour passes before the next try, so that builds
  # without a network stay quick.
  if [ -n "$(find "$unreachable" -mmin -60 2>/dev/null)" ]; then
    say "npm could not fetch $font_pkg@$font_version within the last hour: building with DejaVu Sans Bold alone as the UI font"
    return 0
  fi
  mkdir -p "$cache/fonts"
  # A directory of its own, as another checkout may be fetching too.
  work=$(mktemp -d "$cache/fonts/download.XXXXXX")
  if ! (cd "$work" && npm pack --fetch-retries=1 --fetch-timeout=30000 "$font_pkg@$font_version") \
    >"$work/npm.log" 2>&1 ||
    ! tar -xzf "$work"/*.tgz -C "$work" package/700Bold/Orbitron_700Bold.ttf package/LICENSE_FONT 2>>"$work/npm.log"; then
    say "npm could not fetch $font_pkg@$font_version ($(grep -m 1 'error' "$work/npm.log" || tail -n 1 "$work/npm.log")):"
    say "building with DejaVu Sans Bold alone as the UI font"
    touch "$unreachable"
    rm -rf "$work"
    return 0
  fi
  mkdir "$work/font"
  mv "$work/package/700Bold/Orbitron_700Bold.ttf" "$work/font/Orbitron-Bold.ttf"
  mv "$work/package/LICENSE_FONT" "$work/font/LICENSE_FONT"
  touch "$work/font/.fetched"
  # Put in place whole; when another run was first, its copy stays.
  [ -f "$dir/.fetched" ] || { rm -rf "$dir" && mv -T "$work/font" "$dir"; } 2>/dev/null || true
  rm -rf "$work" "$unreachable"
  [ -f "$dir/.fetched" ] && echo "$dir"
}

main() {
  install_packages
  mkdir -p "$cache"
  local prefix imgui
  prefix=$(sdl_prefix)
  imgui=$(fetch_source "$imgui_pkg" "$imgui_suite")
  grep -Eq '#define IMGUI_VERSION +"1\.92' "$imgui/imgui.h" ||
    die "$imgui is not Dear ImGui 1.92.x ($(grep -m1 '#define IMGUI_VERSION ' "$imgui/imgui.h"))"
  local dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  local dejavu_licence=/usr/share/doc/fonts-dejavu-core/copyright
  [ -f "$dejavu" ] || die "missing $dejavu (package fonts-dejavu-core)"
  local orbitron font licence
  orbitron=$(orbitron_dir)
  if [ -n "$orbitron" ]; then
    font=$orbitron/Orbitron-Bold.ttf licence=$orbitron/LICENSE_FONT
  else
    font=$dejavu licence=$dejavu_licence
  fi
  mkdir -p "$(dirname "$out")"
  # FORCE: a build directory configured before takes what this run found.
  {
    echo "set(LITHONA_IMGUI_DIR \"$imgui\" CACHE PATH \"Dear ImGui sources\" FORCE)"
    echo "set(LITHONA_FONT_SOURCE \"$font\" CACHE FILEPATH \"TrueType font installed as the UI font\" FORCE)"
    echo "set(LITHONA_FONT_LICENSE \"$licence\" CACHE FILEPATH \"Licence of the UI font\" FORCE)"
    echo "set(LITHONA_FALLBACK_FONT_SOURCE \"$dejavu\" CACHE FILEPATH \"Font for the glyphs the UI font lacks\" FORCE)"
    echo "set(LITHONA_FALLBACK_FONT_LICENSE \"$dejavu_licence\" CACHE FILEPATH \"Licence of that font\" FORCE)"
    if [ -n "$prefix" ]; then
      echo "set(CMAKE_PREFIX_PATH \"$prefix\" CACHE PATH \"SDL3 prefix\" FORCE)"
      echo "set(SDL3_DIR \"$prefix/lib/cmake/SDL3\" CACHE PATH \"SDL3 package\" FORCE)"
      echo "set(SDL3_image_DIR \"$prefix/lib/cmake/SDL3_image\" CACHE PATH \"SDL3_image package\" FORCE)"
    fi
  } >"$out.tmp"
  mv "$out.tmp" "$out"
}

# tools/deps-windows.sh sources this file for its helpers and runs main itself.
[ "${BASH_SOURCE[0]}" != "$0" ] || main
