# Font files that ship with the application, from the pinned packages that
# scripts/fetch_fonts.sh installs here. Included by assets/CMakeLists.txt, it copies them into
# the built assets as part of vd_assets; run with -P, it is that copy step.
set(VD_FONT_FILES
  "${CMAKE_CURRENT_LIST_DIR}/node_modules/@phosphor-icons/web/src/regular/Phosphor.ttf"
  "${CMAKE_CURRENT_LIST_DIR}/node_modules/cal-sans/fonts/calsans-var-full/CalSansVF.ttf"
  "${CMAKE_CURRENT_LIST_DIR}/node_modules/@expo-google-fonts/dm-mono/400Regular/DMMono_400Regular.ttf")

if(CMAKE_SCRIPT_MODE_FILE)
  file(MAKE_DIRECTORY "${VD_FONTS_DESTINATION}")
  foreach(font IN LISTS VD_FONT_FILES)
    get_filename_component(name "${font}" NAME)
    if(EXISTS "${font}")
      file(COPY_FILE "${font}" "${VD_FONTS_DESTINATION}/${name}" ONLY_IF_DIFFERENT)
    else()
      message(FATAL_ERROR "Font ${font} is missing: run scripts/fetch_fonts.sh")
    endif()
  endforeach()
  return()
endif()

add_custom_command(TARGET vd_assets POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DVD_FONTS_DESTINATION=${VD_ASSETS_BUILD_DIR}/fonts
          -P "${CMAKE_CURRENT_LIST_DIR}/fonts.cmake"
  COMMENT "Copying fonts")
