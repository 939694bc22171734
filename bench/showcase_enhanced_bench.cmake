# Enhanced export frames against plain ones and against averaging eight jittered captures, on the
# real scene (local assets) of three templates; needs an X display. OpenCV computes the SSIM.
target_link_libraries(${name} PRIVATE vd_test_showcase_display vd_services_export_showcase vd_services_export_image
                                      vd_services_showcase_library vd_runner_services vd_framework_channels
                                      vd_framework_prefs vd_core_config vd_test_program nlohmann_json::nlohmann_json
                                      filament::filament Qt6::Widgets)
# The starter's video is also rendered by the real program through its MCP endpoint.
target_compile_definitions(${name} PRIVATE VD_VIRELDECK_BINARY="$<TARGET_FILE:vireldeck>"
                                           VD_BENCH_SOURCE_ROOT="${VD_SOURCE_ROOT}")
add_dependencies(${name} vd_assets vireldeck)
vd_link_opencv(${name})
if(NOT VD_SANITIZE)
  find_library(VD_TCMALLOC NAMES tcmalloc_minimal REQUIRED)
  target_link_libraries(${name} PRIVATE ${VD_TCMALLOC})
endif()
