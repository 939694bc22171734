# The export captures and live loop with the engine on the UI thread and on a thread of its own; needs an X display.
include(${CMAKE_CURRENT_LIST_DIR}/phone_scene_bench.cmake)
