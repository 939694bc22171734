# Each filter that has an OpenCV counterpart against it on one RGBA 3840 x 2160 picture.
target_link_libraries(${name} PRIVATE vd_engine_filters_blur vd_engine_filters_distort vd_engine_filters_other
  vd_engine_filters_registry vd_engine_filters_sharpen vd_engine_filters_noise vd_engine_filters_wire vd_framework_canvas
  Qt6::Gui)
vd_link_opencv(${name})
# The program's allocator: it keeps a run's freed result for the next one, where the C library's
# maps each 33 MB result afresh and the kernel zeroes its pages at every run.
if(NOT VD_SANITIZE)
  find_library(VD_TCMALLOC NAMES tcmalloc_minimal REQUIRED)
  target_link_libraries(${name} PRIVATE ${VD_TCMALLOC})
endif()
