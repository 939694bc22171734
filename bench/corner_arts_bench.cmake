# The corner arts at 1024 and 4096 pixels, soft glow's blur against OpenCV's and the tree against
# QPainter drawing its shapes directly. OpenCV serves only as the yardstick here.
target_link_libraries(${name} PRIVATE vd_generators_corner_art_arts vd_framework_canvas)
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
