# The colour-matrix route against OpenCV's cv::transform with the same matrix, and the full
# adjustments program against a frame budget. OpenCV serves only as the yardstick.
target_link_libraries(${name} PRIVATE vd_engine_adjustment vd_framework_canvas)
vd_link_opencv(${name})
