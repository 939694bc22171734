# The spotlight's feathered hole against OpenCV's Gaussian blur of the same plane, on the same
# thread count. OpenCV serves only as the yardstick here.
target_link_libraries(${name} PRIVATE vd_layers_overlay vd_framework_canvas vd_framework_async)
vd_link_opencv(${name})
