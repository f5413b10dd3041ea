# Running the Windows build's programs here, under Wine: every test, and the
# program itself. CMake puts the emulator before each test's command (and
# before the test listing gtest_discover_tests asks for), so ctest runs the
# Windows build as it runs the Linux one.
#
# <build>/wine_run.sh runs a program in the build's own Wine prefix
# (<build>/wine, never the user's ~/.wine) with SDL's DLLs on its path; its
# --start and --stop bracket a test run (make test-windows).
if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()
set(LITHONA_WINE "" CACHE FILEPATH "Wine, which runs the Windows build's programs (tools/deps-windows.sh finds it)")
if(NOT EXISTS "${LITHONA_WINE}")
  message(FATAL_ERROR "LITHONA_WINE must name Wine; run tools/deps-windows.sh (make windows does)")
endif()
get_filename_component(lithona_wine_dir ${LITHONA_WINE} DIRECTORY)
find_program(LITHONA_WINESERVER wineserver HINTS ${lithona_wine_dir} REQUIRED)

# SDL3.dll and SDL3_image.dll: Windows finds a DLL beside the program or on
# PATH, which Wine takes from WINEPATH (Windows paths; drive Z: is /).
get_target_property(lithona_sdl_dll SDL3::SDL3-shared LOCATION)
get_target_property(lithona_image_dll SDL3_image::SDL3_image-shared LOCATION)
get_filename_component(lithona_sdl_bin ${lithona_sdl_dll} DIRECTORY)
get_filename_component(lithona_image_bin ${lithona_image_dll} DIRECTORY)
set(LITHONA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(lithona_dll_dirs Z:${lithona_sdl_bin} Z:${lithona_image_bin})
list(REMOVE_DUPLICATES lithona_dll_dirs)
list(JOIN lithona_dll_dirs ";" LITHONA_WINE_PATH)
configure_file(${PROJECT_SOURCE_DIR}/tools/wine_run.sh.in ${CMAKE_BINARY_DIR}/wine_run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine_run.sh)
