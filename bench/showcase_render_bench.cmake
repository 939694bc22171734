# The live loop against the raw Filament render of the same scene; needs an X display.
include(${CMAKE_CURRENT_LIST_DIR}/phone_scene_bench.cmake)
