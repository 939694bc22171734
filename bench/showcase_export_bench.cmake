# The Showcase video export against rendering and encoding the same frames alone; needs an X
# display.
target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/services/showcase/renderer/gpu/phone_glb_fixture.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/services/showcase/renderer/gpu)
target_link_libraries(${name} PRIVATE vd_services_export_showcase vd_services_showcase_library vd_runner_services
                                      vd_framework_channels filament::filament nlohmann_json::nlohmann_json Qt6::Gui)
add_dependencies(${name} vd_showcase_materials)
if(NOT VD_SANITIZE)
  find_library(VD_TCMALLOC NAMES tcmalloc_minimal REQUIRED)
  target_link_libraries(${name} PRIVATE ${VD_TCMALLOC})
endif()
