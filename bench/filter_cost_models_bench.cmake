# Every filter's cost model against the core time its run takes, at its defaults and at the ends
# of its values.
target_link_libraries(${name} PRIVATE vd_engine_filters_families vd_engine_filters_registry vd_engine_filters_wire
  vd_framework_canvas Qt6::Gui)
