# Device-frame mockup pictures painted at build time by our own tool into <assets>/mockups;
# they are redrawn only when the tool (and so the drawing or the targets table) changes.
add_executable(vd_mockup_frames ${CMAKE_CURRENT_LIST_DIR}/mockup_frames_main.cpp)
target_link_libraries(vd_mockup_frames PRIVATE vd_core_constants)

set(vd_mockups_stamp ${CMAKE_CURRENT_BINARY_DIR}/mockups.stamp)
add_custom_command(
  OUTPUT ${vd_mockups_stamp}
  COMMAND vd_mockup_frames ${VD_ASSETS_BUILD_DIR}/mockups
  COMMAND ${CMAKE_COMMAND} -E touch ${vd_mockups_stamp}
  DEPENDS vd_mockup_frames
  COMMENT "Painting device mockups")
add_custom_target(vd_mockups DEPENDS ${vd_mockups_stamp})
add_dependencies(vd_assets vd_mockups)
