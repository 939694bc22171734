# The built-in coated CMYK profile, generated at build time by our own tool from a documented ink
# model (see cmyk_profile_main.cpp), into <assets>/color/profiles/FOGRA39L_coated.icc.
add_executable(vd_cmyk_profile ${CMAKE_CURRENT_LIST_DIR}/cmyk_profile_main.cpp)
target_link_libraries(vd_cmyk_profile PRIVATE vd_engine_color_icc vd_core_graphics)

set(vd_cmyk_profile_file ${VD_ASSETS_BUILD_DIR}/color/profiles/FOGRA39L_coated.icc)
add_custom_command(OUTPUT ${vd_cmyk_profile_file}
  COMMAND vd_cmyk_profile ${vd_cmyk_profile_file}
  DEPENDS vd_cmyk_profile
  COMMENT "Generating the built-in CMYK profile")
add_custom_target(vd_cmyk_profile_asset DEPENDS ${vd_cmyk_profile_file})
add_dependencies(vd_assets vd_cmyk_profile_asset)
