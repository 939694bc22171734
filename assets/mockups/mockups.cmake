# Device-frame mockup pictures painted at build time by our own tool into <assets>/mockups.
# The tool runs on every build of vd_assets and redraws only pictures that are missing or
# older than itself, so deleted pictures come back and a changed drawing is repainted.
add_executable(vd_mockup_frames ${CMAKE_CURRENT_LIST_DIR}/mockup_frames_main.cpp)
target_link_libraries(vd_mockup_frames PRIVATE vd_core_painting)

add_custom_target(vd_mockups
  COMMAND vd_mockup_frames ${VD_ASSETS_BUILD_DIR}
  COMMENT "Painting device mockups")
add_dependencies(vd_assets vd_mockups)
