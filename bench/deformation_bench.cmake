target_link_libraries(${name} PRIVATE vd_engine_warp_renderer vd_engine_puppet vd_engine_deform vd_framework_canvas
  vd_framework_async)
# The references: OpenCV's remap and libqhull's Delaunay (bench only).
vd_link_opencv(${name})
find_library(VD_BENCH_QHULL qhull_r REQUIRED)
target_link_libraries(${name} PRIVATE ${VD_BENCH_QHULL})
