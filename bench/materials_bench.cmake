# Glass and metal finishes on a 1024 x 1024 tile; OpenCV's Gaussian blur of the same tile at the
# finish's sigma is the yardstick, since each finish's cost is mostly one blur.
target_link_libraries(${name} PRIVATE vd_engine_effects_material vd_engine_effects vd_engine_filters_programs
                      vd_framework_canvas)
vd_link_opencv(${name})
