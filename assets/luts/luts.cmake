# The 25 built-in LUT looks, generated at build time by our own tool from the look definitions in
# lut_looks_main.cpp into <assets>/luts/<id>.png (the cube layout is documented there).
add_executable(vd_lut_looks ${CMAKE_CURRENT_LIST_DIR}/lut_looks_main.cpp)
target_link_libraries(vd_lut_looks PRIVATE Qt6::Gui)

set(vd_lut_looks_stamp ${VD_ASSETS_BUILD_DIR}/luts/.generated)
add_custom_command(OUTPUT ${vd_lut_looks_stamp}
  COMMAND vd_lut_looks ${VD_ASSETS_BUILD_DIR}/luts
  COMMAND ${CMAKE_COMMAND} -E touch ${vd_lut_looks_stamp}
  DEPENDS vd_lut_looks
  COMMENT "Generating the built-in LUT looks")
add_custom_target(vd_lut_looks_assets DEPENDS ${vd_lut_looks_stamp})
add_dependencies(vd_assets vd_lut_looks_assets)
