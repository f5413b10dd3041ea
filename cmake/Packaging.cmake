# Installing Lithona like a desktop application, and packaging it as a .deb.
#
#   <prefix>/bin/lithona
#   <prefix>/share/lithona/{rocks.png,*.ttf}                data files
#   <prefix>/share/applications/lithona.desktop            menu entry
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/lithona.png  icon
#   <prefix>/lib/lithona/libSDL3*.so.0                     when bundled
#   <prefix>/share/doc/lithona/...                         licences
#
# The program finds its data files as <exe dir>/../share/lithona/, so the
# directory names are fixed here rather than taken from GNUInstallDirs.

# SDL3 and SDL3_image built from source (tools/deps.sh does so when the system
# has no SDL 3.2) are not in any package the user can depend on: they go into a
# private library directory and the program finds them through its run path.
get_target_property(lithona_sdl_location SDL3::SDL3-shared LOCATION)
if(lithona_sdl_location MATCHES "^/(usr/)?lib(32|64|x32)?/")
  set(lithona_bundle_default OFF)
else()
  set(lithona_bundle_default ON)
endif()
option(LITHONA_BUNDLE_SDL "Install SDL3 and SDL3_image with the program (for SDL not from the system)"
       ${lithona_bundle_default})
set(LITHONA_PRIVATE_LIBDIR lib/lithona)

install(TARGETS lithona RUNTIME DESTINATION bin)
install(FILES ${LITHONA_RUN_DIR}/rocks.png ${LITHONA_RUN_DIR}/Orbitron-Bold.ttf ${LITHONA_RUN_DIR}/DejaVuSans-Bold.ttf
        DESTINATION share/lithona)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lithona.desktop DESTINATION share/applications)
foreach(size IN LISTS LITHONA_ICON_SIZES)
  install(FILES ${LITHONA_ICON_DIR}/lithona-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME lithona.png)
endforeach()

# Each font's licence travels with it.
if(LITHONA_FONT_LICENSE)
  install(FILES ${LITHONA_FONT_LICENSE} DESTINATION share/doc/lithona RENAME Orbitron-Bold-LICENSE)
endif()
if(LITHONA_FALLBACK_FONT_LICENSE)
  install(FILES ${LITHONA_FALLBACK_FONT_LICENSE} DESTINATION share/doc/lithona RENAME DejaVuSans-Bold-LICENSE)
endif()

if(LITHONA_BUNDLE_SDL)
  # The library files under their sonames, which is what the program asks for.
  foreach(lib IN ITEMS SDL3::SDL3-shared SDL3_image::SDL3_image-shared)
    install(FILES $<TARGET_FILE:${lib}> DESTINATION ${LITHONA_PRIVATE_LIBDIR}
            RENAME $<TARGET_SONAME_FILE_NAME:${lib}>)
  endforeach()
  set_target_properties(lithona PROPERTIES INSTALL_RPATH "$ORIGIN/../${LITHONA_PRIVATE_LIBDIR}")
  # Their licences, from the prefix they were installed into.
  get_filename_component(lithona_sdl_prefix ${lithona_sdl_location} DIRECTORY)
  get_filename_component(lithona_sdl_prefix ${lithona_sdl_prefix} DIRECTORY)
  foreach(name IN ITEMS SDL3 SDL3_image)
    if(EXISTS ${lithona_sdl_prefix}/share/licenses/${name}/LICENSE.txt)
      install(FILES ${lithona_sdl_prefix}/share/licenses/${name}/LICENSE.txt
              DESTINATION share/doc/lithona RENAME ${name}-LICENSE.txt)
    endif()
  endforeach()
endif()

# The .deb: `cpack -G DEB` in the build directory (`make package`).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lithona)
set(CPACK_PACKAGE_VENDOR "Lithona")
set(CPACK_PACKAGE_CONTACT "Lithona maintainers <maintainers@lithona.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tells what a cluster of rocks is made of from its scan value")
set(CPACK_PACKAGE_DESCRIPTION
    "Lithona divides a cluster's scan value by the learned per-rock value of
every material it knows and proposes the material and rock count whose
whole multiple comes closest. Every recorded sample refines what it knows.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Libraries the program and SDL link against come from dpkg-shlibdeps; the
# bundled SDL libraries are known to it as private ones.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(LITHONA_BUNDLE_SDL)
  # Relative to the staging tree dpkg-shlibdeps runs in.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${LITHONA_PRIVATE_LIBDIR})
  # SDL opens the X11 and Wayland libraries at run time (dlopen), which
  # dpkg-shlibdeps cannot see. X11 is needed: it is what SDL falls back to, on
  # a Wayland session too (through XWayland); the extensions it uses when
  # present are cheap and always wanted on a desktop. Wayland's libraries,
  # with libdecor for compositors that want the client to draw its frame, let
  # it run natively on a Wayland session; without them it still runs there
  # through XWayland. OpenGL is optional: without it SDL draws with its
  # software renderer.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libx11-6, libxext6, libxcursor1, libxi6, libxrandr2, libxfixes3, libxss1")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
      "libwayland-client0, libwayland-cursor0, libwayland-egl1, libxkbcommon0, libdecor-0-0, libgl1, libegl1, libgl1-mesa-dri")
endif()
# Import... and Export... show SDL's file dialogs: through the desktop portal
# (xdg-desktop-portal's FileChooser over D-Bus) where one answers on the
# session bus, else through zenity. Either is recommended, the portal first as
# it gives the desktop's own dialog; without both the window says so, and a
# dropped file is still imported.
set(lithona_file_dialogs "xdg-desktop-portal-gtk | xdg-desktop-portal-kde | zenity")
if(LITHONA_BUNDLE_SDL)
  # The bundled SDL is built with D-Bus but opens libdbus-1.so.3 at run time,
  # unseen by dpkg-shlibdeps. Without it the portal would never be asked, so
  # it is a dependency (a small library every desktop has) rather than a
  # recommendation.
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libdbus-1-3")
endif()
if(CPACK_DEBIAN_PACKAGE_RECOMMENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", ${lithona_file_dialogs}")
else()
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${lithona_file_dialogs}")
endif()
include(CPack)
