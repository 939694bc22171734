# The mask refinement kernels against OpenCV's on the same planes and thread count; OpenCV
# serves only as the yardstick.
target_link_libraries(${name} PRIVATE vd_engine_mask vd_framework_async)
vd_link_opencv(${name})
