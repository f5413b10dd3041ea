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

for tool in Xvfb xdotool xprop desktop-file-validate file ldd; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps.sh installs it)"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lithona-install.XXXXXX")
xvfb_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Polls `$@` every 0.1 s until it succeeds or $seconds pass.
wait_until() {
  local seconds=$1 i
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# --- Install ---------------------------------------------------------------
case $mode in
  prefix)
    "$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
      { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
    root=$tmp/prefix
    ;;
  package)
    "$cpack" --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
      { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
    debs=("$tmp"/pkg/lithona_*.deb)
    [ -f "${debs[0]}" ] || fail "cpack made no lithona_*.deb"
    deb=${debs[0]}
    note "package $(basename "$deb"): $(stat -c %s "$deb") bytes"
    depends=$(dpkg-deb -f "$deb" Depends)
    note "Depends: $depends"
    # dpkg-shlibdeps found what the program links against. Bundled SDL comes
    # with the X11 libraries it opens at run time, declared by hand; the
    # system's SDL is a dependency of its own.
    dep_names=$(sed -E 's/ *\([^)]*\)//g' <<<"$depends" | tr ',|' '\n\n' | tr -d ' ')
    needed=(libc6 libstdc++6)
    dpkg-deb -c "$deb" >"$tmp/contents"
    if grep -q '/usr/lib/lithona/libSDL3\.so\.0$' "$tmp/contents"; then
      needed+=(libx11-6 libxext6)
    else
      grep -q '^libsdl3' <<<"$dep_names" || fail "SDL is neither bundled nor a dependency"
    fi
    for dep in "${needed[@]}"; do
      grep -Fqx -- "$dep" <<<"$dep_names" || fail "Depends lacks $dep"
    done
    dpkg-deb -x "$deb" "$tmp/root"
    root=$tmp/root/usr
    ;;
  *) fail "unknown mode $mode" ;;
esac

# --- The installed tree ------------------------------------------------------
bin=$root/bin/lithona
[ -x "$bin" ] || fail "no program at bin/lithona"
for f in rocks.png Orbitron-Bold.ttf; do
  [ -s "$root/share/lithona/$f" ] || fail "no data file share/lithona/$f"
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
ldd "$bin" >"$tmp/ldd" 2>&1 || { cat "$tmp/ldd" >&2; fail "ldd failed"; }
! grep -q 'not found' "$tmp/ldd" || { cat "$tmp/ldd" >&2; fail "unresolved libraries"; }
while read -r lib _ path _; do
  case $path in
    "$root"/*) ;;
    /lib/* | /lib64/* | /usr/lib/* | /usr/lib64/*) ;;
    *) [ -z "$path" ] || fail "$lib resolves outside the install and the system: $path" ;;
  esac
done < <(grep '=>' "$tmp/ldd")

# --- Start it under Xvfb ---------------------------------------------------------
# Xvfb picks a free display itself and writes its number when it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
wait_until 30 test -s "$tmp/display" || { cat "$tmp/xvfb.log" >&2; fail "Xvfb did not start"; }
display=:$(head -n 1 "$tmp/display")

# Runs the installed program from an empty directory, as `lithona` on PATH,
# and closes it once its window is up. Its stderr goes to $1.
run_installed() {
  local log=$1 window= status=0 home=$tmp/home-$RANDOM
  mkdir -p "$home/data" "$home/cwd"
  (
    cd "$home/cwd"
    unset LD_LIBRARY_PATH SDL_VIDEO_DRIVER SDL_RENDER_DRIVER WAYLAND_DISPLAY
    # In a sanitizer build, leaks are the unit tests' business: the X11 and
    # GL libraries of a real display keep memory to the end on their own.
    [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
    exec env DISPLAY="$display" HOME="$home" XDG_DATA_HOME="$home/data" \
      XDG_CONFIG_HOME="$home/config" PATH="$root/bin:$PATH" lithona
  ) </dev/null >"$log.out" 2>"$log" &
  app_pid=$!
  # SDL may replace its first window by one fit for its renderer: wait for a
  # shown one, and take its class once it has one.
  local class=
  find_window() {
    kill -0 "$app_pid" 2>/dev/null || return 0  # it died: stop waiting
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Lithona$' 2>/dev/null | awk 'NR == 1')
    [ -n "$window" ] || return 1
    class=$(DISPLAY=$display xprop -id "$window" WM_CLASS 2>/dev/null || true)
    grep -q '"' <<<"$class"
  }
  wait_until 60 find_window || true
  if [ -z "$window" ]; then
    cat "$log" >&2
    kill -0 "$app_pid" 2>/dev/null && fail "no Lithona window within 60 s" || fail "lithona exited before showing a window"
  fi
  grep -q "\"$wm_class\"" <<<"$class" || fail "window class is '$class', desktop entry says StartupWMClass=$wm_class"
  # SDL turns SIGTERM into a quit request; the program must then leave.
  kill -TERM "$app_pid"
  wait_until 30 eval '! kill -0 "$app_pid" 2>/dev/null' || fail "lithona did not exit on SIGTERM"
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || { cat "$log" >&2; fail "lithona exited with status $status"; }
}

run_installed "$tmp/run.log"
if grep -E 'Missing data file|Unable to load|Unable to use' "$tmp/run.log" >&2; then
  fail "the installed program did not find or load its data files"
fi
note "$mode: window up, data files found, clean exit"

if [ "$mode" = prefix ]; then
  # Without the installed data directory the same run must complain: proof
  # that the check above looks at the right thing.
  mv "$root/share/lithona" "$root/share/lithona.away"
  run_installed "$tmp/bare.log"
  grep -q 'Missing data file rocks.png' "$tmp/bare.log" ||
    { cat "$tmp/bare.log" >&2; fail "no 'Missing data file' line without share/lithona"; }
  note "$mode: without share/lithona the missing files are reported"
fi
