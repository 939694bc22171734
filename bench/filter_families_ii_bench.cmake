# Median, Box Blur and Gaussian Blur against OpenCV on the same threads; Smart Blur and the Blur
# Gallery's lens pass reported.
target_link_libraries(${name} PRIVATE vd_engine_filters_blur vd_engine_filters_gallery vd_engine_filters_engine
  vd_framework_canvas vd_framework_async)
vd_link_opencv(${name})
