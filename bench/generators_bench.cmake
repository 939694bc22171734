# The pixel generators at 4096 x 4096 against memset and OpenCV's cv::randu on the same 64 MiB.
# OpenCV serves only as the yardstick here; Debian ships its CMake package with libopencv-dev, so
# fall back to the bare library when only the core development package is installed.
target_link_libraries(${name} PRIVATE vd_generators_registry)
find_package(OpenCV QUIET COMPONENTS core)
if(OpenCV_FOUND)
  target_link_libraries(${name} PRIVATE opencv_core)
else()
  find_path(VD_OPENCV_INCLUDE opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
  find_library(VD_OPENCV_CORE opencv_core REQUIRED)
  target_include_directories(${name} SYSTEM PRIVATE ${VD_OPENCV_INCLUDE})
  target_link_libraries(${name} PRIVATE ${VD_OPENCV_CORE})
endif()
