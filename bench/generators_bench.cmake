# The pixel generators at 4096 x 4096 against memset and OpenCV's cv::randu on the same 64 MiB.
# OpenCV serves only as the yardstick here.
target_link_libraries(${name} PRIVATE vd_engine_generators_registry)
vd_link_opencv(${name})
