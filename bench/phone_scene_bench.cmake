# What a benchmark that draws the phone fixture with the 3D renderer links.
target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/services/showcase/renderer/gpu/phone_glb_fixture.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/services/showcase/renderer/gpu)
target_link_libraries(${name} PRIVATE vd_services_showcase_renderer filament::filament nlohmann_json::nlohmann_json
                                      Qt6::Gui)
add_dependencies(${name} vd_showcase_materials)
if(NOT VD_SANITIZE)
  # As in the executable: without tcmalloc, Filament's per-frame targets page-fault.
  find_library(VD_TCMALLOC NAMES tcmalloc_minimal REQUIRED)
  target_link_libraries(${name} PRIVATE ${VD_TCMALLOC})
endif()
