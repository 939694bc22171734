# The Showcase catalog and the assets it names, all made at build time from parameters:
#   <assets>/appicon_showcase/catalog.json          the shipped catalog
#   ${VD_SHOWCASE_MODELS_DIR}/<id>.glb, geometry.json every model (uploaded to the element library)
#   <assets>/appicon_showcase/{macbook_pro,prop_split_basalt}.glb  the two models that ship inside the app
#   ${VD_SHOWCASE_ENV_DIR}/<id>/<id>_ibl.ktx          each environment, baked from a generated sky
set(VD_SHOWCASE_MODELS_DIR ${CMAKE_BINARY_DIR}/showcase_models CACHE INTERNAL "")
set(VD_SHOWCASE_ENV_DIR ${CMAKE_BINARY_DIR}/showcase_env CACHE INTERNAL "")
set(vd_showcase_dir ${CMAKE_CURRENT_LIST_DIR})

add_executable(vd_showcase_models
  ${vd_showcase_dir}/generator/showcase_models_main.cpp ${vd_showcase_dir}/generator/devices.cpp
  ${vd_showcase_dir}/generator/mesh.cpp ${vd_showcase_dir}/generator/glb_scene.cpp)
target_link_libraries(vd_showcase_models PRIVATE glm::glm nlohmann_json::nlohmann_json)
add_executable(vd_showcase_sky ${vd_showcase_dir}/generator/showcase_sky_main.cpp)
target_link_libraries(vd_showcase_sky PRIVATE glm::glm)

set(vd_showcase_model_ids phone_island phone_punch phone_plateau phone_duo macbook_pro tablet_11 tablet_13
  backdrop_cyclorama prop_split_basalt prop_pebble_a prop_pebble_b prop_pebble_c prop_crystal_shard
  prop_crystal_cluster prop_cloud_a prop_cloud_b prop_cloud_c prop_sphere prop_torus prop_cube podium_round
  podium_square podium_stack)
set(vd_showcase_model_files ${VD_SHOWCASE_MODELS_DIR}/geometry.json)
foreach(id IN LISTS vd_showcase_model_ids)
  list(APPEND vd_showcase_model_files ${VD_SHOWCASE_MODELS_DIR}/${id}.glb)
endforeach()
add_custom_command(OUTPUT ${vd_showcase_model_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VD_SHOWCASE_MODELS_DIR}
  COMMAND vd_showcase_models ${VD_SHOWCASE_MODELS_DIR}
  DEPENDS vd_showcase_models
  COMMENT "Generating the Showcase models"
  VERBATIM)
set(vd_showcase_shipped ${VD_ASSETS_BUILD_DIR}/appicon_showcase/catalog.json
  ${VD_ASSETS_BUILD_DIR}/appicon_showcase/macbook_pro.glb ${VD_ASSETS_BUILD_DIR}/appicon_showcase/prop_split_basalt.glb)
add_custom_command(OUTPUT ${vd_showcase_shipped}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VD_ASSETS_BUILD_DIR}/appicon_showcase
  COMMAND ${CMAKE_COMMAND} -E copy ${vd_showcase_dir}/catalog.json ${VD_ASSETS_BUILD_DIR}/appicon_showcase/catalog.json
  COMMAND ${CMAKE_COMMAND} -E copy ${VD_SHOWCASE_MODELS_DIR}/macbook_pro.glb ${VD_SHOWCASE_MODELS_DIR}/prop_split_basalt.glb
          ${VD_ASSETS_BUILD_DIR}/appicon_showcase
  DEPENDS ${vd_showcase_dir}/catalog.json ${vd_showcase_model_files}
  COMMENT "Copying the Showcase catalog and shipped models"
  VERBATIM)

set(vd_showcase_env_ids env_daylight env_sunset env_studio)
set(vd_showcase_skies)
foreach(id IN LISTS vd_showcase_env_ids)
  list(APPEND vd_showcase_skies ${VD_SHOWCASE_ENV_DIR}/skies/${id}.hdr)
endforeach()
add_custom_command(OUTPUT ${vd_showcase_skies}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VD_SHOWCASE_ENV_DIR}/skies
  COMMAND vd_showcase_sky ${VD_SHOWCASE_ENV_DIR}/skies ${vd_showcase_env_ids}
  DEPENDS vd_showcase_sky
  COMMENT "Generating the Showcase skies"
  VERBATIM)
set(vd_showcase_env_targets)
foreach(id IN LISTS vd_showcase_env_ids)
  vd_bake_ibl(vd_showcase_ibl_${id} HDR ${VD_SHOWCASE_ENV_DIR}/skies/${id}.hdr OUTPUT_DIR ${VD_SHOWCASE_ENV_DIR}/${id}
    SIZE 256)
  list(APPEND vd_showcase_env_targets vd_showcase_ibl_${id})
endforeach()

add_custom_target(vd_showcase_assets DEPENDS ${vd_showcase_shipped} ${vd_showcase_model_files})
add_dependencies(vd_showcase_assets ${vd_showcase_env_targets})
# Every generated model and environment also ships inside the application, so the scene works
# without the online element library.
set(vd_showcase_library ${VD_ASSETS_BUILD_DIR}/appicon_showcase/library)
set(vd_showcase_env_copies)
foreach(id IN LISTS vd_showcase_env_ids)
  list(APPEND vd_showcase_env_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
    ${VD_SHOWCASE_ENV_DIR}/${id}/${id}_ibl.ktx ${vd_showcase_library}/${id}_ibl.ktx)
endforeach()
add_custom_command(TARGET vd_showcase_assets POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${vd_showcase_library}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VD_SHOWCASE_MODELS_DIR} ${vd_showcase_library}
  ${vd_showcase_env_copies}
  COMMENT "Copying the Showcase library into the assets"
  VERBATIM)
add_dependencies(vd_assets vd_showcase_assets)
