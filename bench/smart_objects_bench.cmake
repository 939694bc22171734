# A smart object's filter stack through the runner against the same filters called directly on the
# same padded pictures; the content bake reported.
target_link_libraries(${name} PRIVATE vd_engine_smart_object vd_engine_filters_blur vd_engine_filters_noise vd_engine_filters_other
  vd_engine_filters_stylize vd_engine_filters_pixelate vd_engine_compositor vd_engine_image_layer_cache Qt6::Gui)
