# The built-in glyph bearing tables: tools/bearing_table reads the shipped font files with the
# application's own font reader and writes core/fonts/bundled_bearings.inc into the build
# tree, which the fonts module compiles in. Included by app/core/fonts/CMakeLists.txt.
set(VD_BEARING_FONTS_DIR "${VD_SOURCE_ROOT}/assets/fonts/node_modules")
# Family as the application names it = its shipped file.
set(VD_BEARING_FONTS
  "CalSans=${VD_BEARING_FONTS_DIR}/cal-sans/fonts/calsans-var-full/CalSansVF.ttf"
  "DMMono=${VD_BEARING_FONTS_DIR}/@expo-google-fonts/dm-mono/400Regular/DMMono_400Regular.ttf")

add_executable(vd_bearing_table ${VD_SOURCE_ROOT}/tools/bearing_table/bearing_table_main.cpp
  ${VD_SOURCE_ROOT}/app/core/fonts/sfnt_reader.cpp ${VD_SOURCE_ROOT}/app/core/fonts/font_file_metrics.cpp
  ${VD_SOURCE_ROOT}/app/core/fonts/font_ink_top.cpp ${VD_SOURCE_ROOT}/app/core/fonts/bearing_code_points.cpp)
target_include_directories(vd_bearing_table PRIVATE ${VD_SOURCE_ROOT}/app)
target_link_libraries(vd_bearing_table PRIVATE vd_core_utils Qt6::Core)

set(font_files "")
foreach(entry IN LISTS VD_BEARING_FONTS)
  string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
  if(EXISTS "${file}")
    list(APPEND font_files "${file}")
  endif()
endforeach()
set(VD_BEARINGS_DIR "${CMAKE_BINARY_DIR}/generated/bearings")
add_custom_command(OUTPUT "${VD_BEARINGS_DIR}/core/fonts/bundled_bearings.inc"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${VD_BEARINGS_DIR}/core/fonts"
  COMMAND vd_bearing_table "${VD_BEARINGS_DIR}/core/fonts/bundled_bearings.inc" ${VD_BEARING_FONTS}
  DEPENDS vd_bearing_table ${font_files}
  COMMENT "Generating the built-in glyph bearing tables")
target_sources(vd_core_fonts PRIVATE "${VD_BEARINGS_DIR}/core/fonts/bundled_bearings.inc")
target_include_directories(vd_core_fonts PRIVATE "${VD_BEARINGS_DIR}")
