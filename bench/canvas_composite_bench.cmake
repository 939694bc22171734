target_link_libraries(${name} PRIVATE vd_framework_canvas)
