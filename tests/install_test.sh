#!/usr/bin/env bash
# Installs Lithona the way a user would and starts the installed program.
#
#   install_test.sh prefix  BUILD_DIR CMAKE CPACK   cmake --install into a temporary prefix
#   install_test.sh package BUILD_DIR CMAKE CPACK   cpack a .deb, unpack it, use its /usr
#
# Then checks the installed tree: the desktop entry validates and names the
# program, icon and window class that are really there; the icons have the
# size their directory claims; every library the program loads resolves to
# the tree or the system, never the build's own SDL. Finally the program runs
# on its own Xvfb display from an unrelated directory with a temporary
# XDG_DATA_HOME: its window must appear, it must find its data files (no
# "Missing data file" or load failure on stderr) and leave cleanly on SIGTERM.
# In prefix mode a second run without the installed data directory must log
# the missing file, which shows the first check can fail.
set -euo pipefail

mode=${1:?usage: install_test.sh prefix|package BUILD_DIR CMAKE CPACK}
build=${2:?build directory}
cmake=${3:-cmake}
cpack=${4:-cpack}

fail() { printf 'install_test: FAIL: %s\n' "$*" >&2; exit 1; }
note() { printf 'install_test: %s\n' "$*" >&2; }

for tool in Xvfb xdpyinfo xdotool xprop desktop-file-validate file ldd; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps.sh installs it)"
done

# `work`, `track`, `wait_for`, `start_display` and `find_window`.
# shellcheck source=../tools/x11_session.sh
source "$(dirname "$0")/../tools/x11_session.sh"

# A program that ignores SIGTERM must not hold up the end of the session.
app_pid=''
stop_app() {
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
}
trap 'stop_app; end_session' EXIT
exited() { ! kill -0 "$app_pid" 2>/dev/null; }

# --- Install ---------------------------------------------------------------
case $mode in
  prefix)
    "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
      { cat "$work/install.log" >&2; fail "cmake --install failed"; }
    root=$work/prefix
    ;;
  package)
    "$cpack" --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
      { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    debs=("$work"/pkg/lithona_*.deb)
    [ -f "${debs[0]}" ] || fail "cpack made no lithona_*.deb"
    deb=${debs[0]}
    note "package $(basename "$deb"): $(stat -c %s "$deb") bytes"
    depends=$(dpkg-deb -f "$deb" Depends)
    note "Depends: $depends"
    # dpkg-shlibdeps found what the program links against. Bundled SDL comes
    # with the X11 libraries it opens at run time, declared by hand; the
    # system's SDL is a dependency of its own.
    dep_names=$(sed -E 's/ *\([^)]*\)//g' <<<"$depends" | tr ',|' '\n' | tr -d ' ')
    needed=(libc6 libstdc++6)
    dpkg-deb -c "$deb" >"$work/contents"
    if grep -q '/usr/lib/lithona/libSDL3\.so\.0$' "$work/contents"; then
      needed+=(libx11-6 libxext6)
      # The bundled SDL runs natively on Wayland when its libraries are there.
      recommends=$(dpkg-deb -f "$deb" Recommends)
      note "Recommends: $recommends"
      for lib in libwayland-client0 libxkbcommon0 libdecor-0-0; do
        grep -Eq "(^|, )$lib(,|$| )" <<<"$recommends" || fail "Recommends lacks $lib"
      done
    else
      grep -q '^libsdl3' <<<"$dep_names" || fail "SDL is neither bundled nor a dependency"
    fi
    # Import... and Export... need something that shows file dialogs: one
    # recommendation whose first choice is a desktop portal and whose
    # fallback is zenity.
    dialogs=$(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | grep -E '(^ *|\| *)zenity( |$)' || true)
    [ -n "$dialogs" ] || fail "Recommends lacks zenity"
    grep -Eq '^ *xdg-desktop-portal-[a-z]+ .*\| *zenity *$' <<<"$dialogs" ||
      fail "the file dialogs' recommendation '$dialogs' does not put a portal first and zenity last"
    if grep -q '/usr/lib/lithona/libSDL3\.so\.0$' "$work/contents"; then
      # The bundled SDL asks the portal through libdbus, which it opens at
      # run time: it must be built so, and the package must bring libdbus.
      grep -Fqx libdbus-1-3 <<<"$dep_names" || fail "Depends lacks libdbus-1-3, which the bundled SDL opens"
      dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/lib/lithona/libSDL3.so.0 >"$work/libSDL3.so.0"
      for text in libdbus-1.so.3 org.freedesktop.portal.FileChooser; do
        grep -Fq "$text" "$work/libSDL3.so.0" || fail "the bundled SDL has no '$text': built without D-Bus?"
      done
    fi
    for dep in "${needed[@]}"; do
      grep -Fqx -- "$dep" <<<"$dep_names" || fail "Depends lacks $dep"
    done
    dpkg-deb -x "$deb" "$work/root"
    root=$work/root/usr
    ;;
  *) fail "unknown mode $mode" ;;
esac

# --- The installed tree ------------------------------------------------------
bin=$root/bin/lithona
[ -x "$bin" ] || fail "no program at bin/lithona"
for f in rocks.png Orbitron-Bold.ttf DejaVuSans-Bold.ttf; do
  [ -s "$root/share/lithona/$f" ] || fail "no data file share/lithona/$f"
  case $f in
    *.ttf)
      [ -s "$root/share/doc/lithona/${f%.ttf}-LICENSE" ] || fail "no licence share/doc/lithona/${f%.ttf}-LICENSE beside $f"
      ;;
  esac
done

entry=$root/share/applications/lithona.desktop
[ -f "$entry" ] || fail "no desktop entry share/applications/lithona.desktop"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
key() { sed -n "s/^$1=//p" "$entry" | awk 'NR == 1'; }
exec_name=$(key Exec | awk '{print $1}')
[ "$exec_name" = lithona ] || fail "desktop entry runs '$exec_name', not lithona"
icon=$(key Icon)
wm_class=$(key StartupWMClass)

icons=0
for png in "$root"/share/icons/hicolor/*/apps/"$icon".png; do
  [ -f "$png" ] || continue
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," ||
    fail "icon $png is not a $size PNG: $(file -b "$png")"
  icons=$((icons + 1))
done
[ "$icons" -gt 0 ] || fail "no icon named $icon under share/icons/hicolor/*/apps"
[ -f "$root/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no 48x48 icon"

# Libraries: each resolves inside the installed tree or to a system one.
ldd "$bin" >"$work/ldd" 2>&1 || { cat "$work/ldd" >&2; fail "ldd failed"; }
! grep -q 'not found' "$work/ldd" || { cat "$work/ldd" >&2; fail "unresolved libraries"; }
while read -r lib _ path _; do
  case $path in
    "$root"/*) ;;
    /lib/* | /lib64/* | /usr/lib/* | /usr/lib64/*) ;;
    *) [ -z "$path" ] || fail "$lib resolves outside the install and the system: $path" ;;
  esac
done < <(grep '=>' "$work/ldd")

# --- Start it under Xvfb ---------------------------------------------------------
start_display 1024x768 || fail "Xvfb did not start"

# Runs the installed program from an empty directory, as `lithona` on PATH,
# and closes it once its window is up. Its stderr goes to $1.
run_installed() {
  local log=$1 status=0 home=$work/home-$RANDOM
  window=''

  mkdir -p "$home/data" "$home/cwd"
  (
    cd "$home/cwd"
    unset LD_LIBRARY_PATH SDL_VIDEO_DRIVER SDL_RENDER_DRIVER WAYLAND_DISPLAY
    # In a sanitizer build, leaks are the unit tests' business: the X11 and
    # GL libraries of a real display keep memory to the end on their own.
    [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
    exec env HOME="$home" XDG_DATA_HOME="$home/data" \
      XDG_CONFIG_HOME="$home/config" PATH="$root/bin:$PATH" lithona
  ) </dev/null >"$log.out" 2>"$log" &
  app_pid=$!
  # A shown window (find_window) that has its class already.
  local class=''
  shown_with_class() {
    exited && return 0  # it died: stop waiting
    find_window Lithona || return 1
    class=$(xprop -id "$window" WM_CLASS 2>/dev/null || true)
    grep -q '"' <<<"$class"
  }
  wait_for 60 shown_with_class || true
  if [ -z "$window" ]; then
    cat "$log" >&2
    if exited; then fail "lithona exited before showing a window"; fi
    fail "no Lithona window within 60 s"
  fi
  grep -q "\"$wm_class\"" <<<"$class" || fail "window class is '$class', desktop entry says StartupWMClass=$wm_class"
  # SDL turns SIGTERM into a quit request; the program must then leave.
  kill -TERM "$app_pid"
  wait_for 30 exited || fail "lithona did not exit on SIGTERM"
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || { cat "$log" >&2; fail "lithona exited with status $status"; }
}

run_installed "$work/run.log"
if grep -E 'Missing data file|Unable to load|Unable to use' "$work/run.log" >&2; then
  fail "the installed program did not find or load its data files"
fi
note "$mode: window up, data files found, clean exit"

if [ "$mode" = prefix ]; then
  # Without the installed data directory the same run must complain: proof
  # that the check above looks at the right thing.
  mv "$root/share/lithona" "$root/share/lithona.away"
  run_installed "$work/bare.log"
  grep -q 'Missing data file rocks.png' "$work/bare.log" ||
    { cat "$work/bare.log" >&2; fail "no 'Missing data file' line without share/lithona"; }
  note "$mode: without share/lithona the missing files are reported"
fi
