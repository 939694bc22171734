# CPU bakes of the generated phone against the Filament off-screen frame of it; needs an X display.
target_link_libraries(${name} PRIVATE vd_engine_render3d vd_services_showcase_renderer filament::filament Qt6::Gui)
add_dependencies(${name} vd_showcase_materials vd_showcase_assets)
target_compile_definitions(${name} PRIVATE VD_BENCH_PHONE_GLB="${VD_SHOWCASE_MODELS_DIR}/phone_island.glb")
if(NOT VD_SANITIZE)
  find_library(VD_TCMALLOC NAMES tcmalloc_minimal REQUIRED)
  target_link_libraries(${name} PRIVATE ${VD_TCMALLOC})
endif()
