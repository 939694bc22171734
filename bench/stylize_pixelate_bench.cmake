# The stylize and pixelate kernels on a photograph: Find Edges and Mosaic against OpenCV on the
# same threads, the others in megapixels a second.
target_link_libraries(${name} PRIVATE vd_engine_filters_stylize vd_engine_filters_pixelate vd_engine_filters_engine
  vd_framework_canvas vd_framework_async)
vd_link_opencv(${name})
