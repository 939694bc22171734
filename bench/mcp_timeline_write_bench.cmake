# The real executable in a home of its own, reached over its MCP endpoint; needs an X display.
target_link_libraries(${name} PRIVATE vd_test_program Qt6::Network)
target_compile_definitions(${name} PRIVATE VD_VIRELDECK_BINARY="$<TARGET_FILE:vireldeck>")
add_dependencies(${name} vireldeck)
