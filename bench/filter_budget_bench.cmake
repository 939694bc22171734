# The hostile project's smart-filter stack at its filters' largest values against the budget its
# runs are held to; each filter alone on the raster the stack grows to reported; the dearest
# filters at their defaults on 3840 x 2160 pixels against the budget and their cost models.
target_link_libraries(${name} PRIVATE vd_engine_smart_object vd_engine_filters_blur vd_engine_filters_distort vd_engine_filters_gallery
  vd_engine_filters_noise vd_engine_filters_other vd_engine_filters_pixelate vd_engine_filters_registry vd_engine_filters_sharpen
  vd_engine_filters_stylize vd_framework_async Qt6::Gui)
