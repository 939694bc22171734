# The colour-matrix route against OpenCV's cv::transform with the same matrix, and the full
# adjustments program against a frame budget. OpenCV serves only as the yardstick.
target_link_libraries(${name} PRIVATE vd_services_adjustment vd_framework_canvas)
find_package(OpenCV QUIET COMPONENTS core)
if(OpenCV_FOUND)
  target_link_libraries(${name} PRIVATE opencv_core)
else()
  find_path(VD_OPENCV_INCLUDE opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
  find_library(VD_OPENCV_CORE opencv_core REQUIRED)
  target_include_directories(${name} SYSTEM PRIVATE ${VD_OPENCV_INCLUDE})
  target_link_libraries(${name} PRIVATE ${VD_OPENCV_CORE})
endif()
