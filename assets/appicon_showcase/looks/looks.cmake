# The Look tiles' pictures, rendered at build time from the looks themselves by our own tool with
# the real 3D renderer into <assets>/appicon_showcase/looks/<id>.jpg. The tool runs on every build
# of vd_assets and redraws only pictures that are missing or older than itself or the catalog.
add_executable(vd_look_previews ${CMAKE_CURRENT_LIST_DIR}/look_previews_main.cpp)
target_link_libraries(vd_look_previews PRIVATE vd_state_showcase_edit_scope vd_state_showcase_scene
  vd_services_showcase_library vd_services_showcase_catalog vd_services_showcase_editing
  vd_services_showcase_renderer vd_framework_providers Qt6::Gui QCoro6::Core)

# In a sanitizer build the tool is a build step, not a test: Mesa's GL driver keeps allocations
# until exit, which leak checking would report and so fail the build.
add_custom_target(vd_look_pictures
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 sh ${CMAKE_CURRENT_LIST_DIR}/with_display.sh $<TARGET_FILE:vd_look_previews> ${VD_ASSETS_BUILD_DIR}
          ${VD_SOURCE_ROOT}/assets/showcase/catalog.json ${VD_SHOWCASE_MODELS_DIR} ${VD_SHOWCASE_ENV_DIR}
  COMMENT "Rendering the Look tiles' pictures"
  VERBATIM)
add_dependencies(vd_look_pictures vd_look_previews vd_showcase_assets vd_showcase_materials vd_showcase_home_pictures)
add_dependencies(vd_assets vd_look_pictures)
