# Lithona for Windows as a zip to unpack and run, and an installer beside it
# (make windows, which copies both to the top directory):
#
#   lithona-VERSION-windows-x64/lithona.exe          the program
#   lithona-VERSION-windows-x64/SDL3.dll, SDL3_image.dll
#   lithona-VERSION-windows-x64/rocks.png, *.ttf     data files, found beside the program
#   lithona-VERSION-windows-x64/README.txt
#   lithona-VERSION-windows-x64/licenses/...
#   lithona-VERSION-windows-x64-setup.exe            per-user installer (NSIS)
#
# The install rules below lay out that folder: the target windows_package
# installs into it, zips it with CMake's own zip writer and makes the
# installer from it with NSIS's makensis.
set(LITHONA_WINDOWS_PACKAGE lithona-${PROJECT_VERSION}-windows-x64)

install(TARGETS lithona RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:SDL3::SDL3-shared> $<TARGET_FILE:SDL3_image::SDL3_image-shared> DESTINATION .)
install(FILES ${LITHONA_RUN_DIR}/rocks.png ${LITHONA_RUN_DIR}/Orbitron-Bold.ttf ${LITHONA_RUN_DIR}/DejaVuSans-Bold.ttf
        DESTINATION .)
# Text files with Windows line ends, which every Windows editor shows right.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${CMAKE_BINARY_DIR}/windows/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/windows/README.txt DESTINATION .)

# The licences of everything inside: the fonts, SDL3 and SDL3_image, Dear
# ImGui, and the parts of mingw-w64 linked into the program (its start-up
# code and winpthreads; GCC's run-time library exception asks for nothing).
if(LITHONA_FONT_LICENSE)
  install(FILES ${LITHONA_FONT_LICENSE} DESTINATION licenses RENAME Orbitron-Bold-LICENSE.txt)
endif()
if(LITHONA_FALLBACK_FONT_LICENSE)
  install(FILES ${LITHONA_FALLBACK_FONT_LICENSE} DESTINATION licenses RENAME DejaVuSans-Bold-LICENSE.txt)
endif()
get_target_property(lithona_sdl_dll SDL3::SDL3-shared LOCATION)
get_filename_component(lithona_sdl_prefix ${lithona_sdl_dll} DIRECTORY)
get_filename_component(lithona_sdl_prefix ${lithona_sdl_prefix} DIRECTORY)
foreach(name IN ITEMS SDL3 SDL3_image)
  if(NOT EXISTS ${lithona_sdl_prefix}/share/licenses/${name}/LICENSE.txt)
    message(FATAL_ERROR "no licence of ${name} in ${lithona_sdl_prefix}/share/licenses")
  endif()
  install(FILES ${lithona_sdl_prefix}/share/licenses/${name}/LICENSE.txt DESTINATION licenses
          RENAME ${name}-LICENSE.txt)
endforeach()
install(FILES ${LITHONA_IMGUI_DIR}/LICENSE.txt DESTINATION licenses RENAME DearImGui-LICENSE.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licenses RENAME mingw-w64-LICENSE.txt)

find_program(LITHONA_MAKENSIS makensis REQUIRED)
# Into windows-package/, emptied first, so that it holds this package alone.
set(lithona_out ${CMAKE_BINARY_DIR}/windows-package)
set(lithona_stage ${lithona_out}/${LITHONA_WINDOWS_PACKAGE})
add_custom_target(windows_package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${lithona_out}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${lithona_stage} --strip
  COMMAND ${CMAKE_COMMAND} -E chdir ${lithona_out}
          ${CMAKE_COMMAND} -E tar cf ${LITHONA_WINDOWS_PACKAGE}.zip --format=zip ${LITHONA_WINDOWS_PACKAGE}
  COMMAND ${LITHONA_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
          -DSTAGE=${lithona_stage} -DOUTFILE=${lithona_stage}-setup.exe
          -DICON=${LITHONA_ICON_DIR}/lithona.ico
          ${PROJECT_SOURCE_DIR}/packaging/windows/lithona.nsi
  COMMENT "Packing ${LITHONA_WINDOWS_PACKAGE}.zip and ${LITHONA_WINDOWS_PACKAGE}-setup.exe"
  VERBATIM)
add_dependencies(windows_package lithona lithona_data lithona_icons)

# The package as a user meets it, under Wine (tests/windows/package_test.sh),
# and the zip packed before the tests that run what is in it: e2e_windows
# runs the unpacked lithona.exe. The package test packs it again itself: it
# waits for the first packing, as two builds at once in one build directory
# would trip over each other.
if(LITHONA_TESTS)
  add_test(NAME windows_package_built COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target windows_package)
  set_tests_properties(windows_package_built PROPERTIES FIXTURES_SETUP windows_zip TIMEOUT 300)
  add_test(NAME windows_package
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/package_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
  set_tests_properties(windows_package PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED windows_zip)
endif()
