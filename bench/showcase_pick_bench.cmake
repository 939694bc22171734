# The CPU pick against the shipped laptop model; needs an X display.
target_link_libraries(${name} PRIVATE vd_services_showcase_renderer vd_services_showcase_catalog filament::filament Qt6::Gui)
target_compile_definitions(${name} PRIVATE VD_SHOWCASE_MODELS_DIR="${VD_SHOWCASE_MODELS_DIR}")
add_dependencies(${name} vd_showcase_materials vd_showcase_assets)
if(NOT VD_SANITIZE)
  find_library(VD_TCMALLOC NAMES tcmalloc_minimal REQUIRED)
  target_link_libraries(${name} PRIVATE ${VD_TCMALLOC})
endif()
