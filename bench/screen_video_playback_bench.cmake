# The real executable playing a screen video in its window, read off the X display; needs an X
# display, ffmpeg and xdotool.
find_package(X11 REQUIRED)
target_link_libraries(${name} PRIVATE vd_test_program vd_test_window_probe PkgConfig::VD_ZXING X11::xcb)
target_compile_definitions(${name} PRIVATE VD_VIRELDECK_BINARY="$<TARGET_FILE:vireldeck>" ZX_USE_UTF8)
add_dependencies(${name} vireldeck)
