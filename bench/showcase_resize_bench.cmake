# The real executable in a home of its own, its window resized by xdotool while a probe pings it;
# needs an X display.
target_link_libraries(${name} PRIVATE vd_test_program vd_test_window_probe Qt6::Test)
target_compile_definitions(${name} PRIVATE VD_VIRELDECK_BINARY="$<TARGET_FILE:vireldeck>")
add_dependencies(${name} vireldeck)
