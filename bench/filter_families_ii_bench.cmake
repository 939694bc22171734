# Median, Box Blur and Gaussian Blur against OpenCV on the same threads; Smart Blur and the Blur
# Gallery's lens pass reported.
target_link_libraries(${name} PRIVATE vd_services_filters_blur vd_services_filters_gallery vd_services_filters_engine
  vd_framework_canvas vd_framework_async)
find_package(OpenCV QUIET COMPONENTS core imgproc)
if(OpenCV_FOUND)
  target_link_libraries(${name} PRIVATE opencv_core opencv_imgproc)
else()
  find_path(VD_OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
  find_library(VD_OPENCV_CORE opencv_core REQUIRED)
  find_library(VD_OPENCV_IMGPROC opencv_imgproc REQUIRED)
  target_include_directories(${name} SYSTEM PRIVATE ${VD_OPENCV_INCLUDE})
  target_link_libraries(${name} PRIVATE ${VD_OPENCV_IMGPROC} ${VD_OPENCV_CORE})
endif()
