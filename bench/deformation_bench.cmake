target_link_libraries(${name} PRIVATE vd_services_warp_renderer vd_services_puppet vd_services_deform vd_framework_canvas
  vd_framework_async)
# The references: OpenCV's remap and libqhull's Delaunay (bench only).
find_path(VD_BENCH_OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(VD_BENCH_OPENCV_CORE opencv_core REQUIRED)
find_library(VD_BENCH_OPENCV_IMGPROC opencv_imgproc REQUIRED)
find_library(VD_BENCH_QHULL qhull_r REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${VD_BENCH_OPENCV_INCLUDE})
target_link_libraries(${name} PRIVATE ${VD_BENCH_OPENCV_IMGPROC} ${VD_BENCH_OPENCV_CORE} ${VD_BENCH_QHULL})
