# The Showcase video export against rendering and encoding the same frames alone; needs an X
# display.
include(${CMAKE_CURRENT_LIST_DIR}/phone_scene_bench.cmake)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(${name} PRIVATE vd_services_export_showcase vd_services_showcase_library vd_runner_services
                                      vd_framework_channels)
