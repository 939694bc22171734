# The bevel field and edge tracing against OpenCV on the same images and thread count. OpenCV
# serves only as the yardstick; fall back to the bare libraries without its CMake package.
target_link_libraries(${name} PRIVATE vd_services_effects_bevel_field vd_services_effects_stroke_contour)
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
