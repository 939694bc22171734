# The code and chart generators against QPainter filling the same shapes.
target_link_libraries(${name} PRIVATE vd_engine_generators_code vd_engine_generators_chart vd_framework_canvas Qt6::Gui)
