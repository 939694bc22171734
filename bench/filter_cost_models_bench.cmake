# Every filter's cost model against the core time its run takes, at its defaults and at the ends
# of its values.
target_link_libraries(${name} PRIVATE vd_engine_filters_blur vd_engine_filters_distort vd_engine_filters_gallery
  vd_engine_filters_legacy vd_engine_filters_noise vd_engine_filters_other vd_engine_filters_pixelate
  vd_engine_filters_registry vd_engine_filters_render vd_engine_filters_sharpen vd_engine_filters_stylize vd_engine_filters_wire
  vd_framework_canvas Qt6::Gui)
