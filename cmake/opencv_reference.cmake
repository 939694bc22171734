# OpenCV as the reference that tests check kernels against and the yardstick benchmarks measure
# against, never a dependency of the program: its CMake package where installed, else the bare
# libraries and headers Debian ships.
function(vd_link_opencv target)
  find_package(OpenCV QUIET COMPONENTS core imgproc)
  if(OpenCV_FOUND)
    target_link_libraries(${target} PRIVATE opencv_core opencv_imgproc)
    return()
  endif()
  find_path(VD_OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
  find_library(VD_OPENCV_CORE opencv_core REQUIRED)
  find_library(VD_OPENCV_IMGPROC opencv_imgproc REQUIRED)
  target_include_directories(${target} SYSTEM PRIVATE ${VD_OPENCV_INCLUDE})
  target_link_libraries(${target} PRIVATE ${VD_OPENCV_IMGPROC} ${VD_OPENCV_CORE})
endfunction()
