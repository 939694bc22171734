# Our Gaussian blur against OpenCV's on the same image and thread count. OpenCV serves only
# as the yardstick here.
target_link_libraries(${name} PRIVATE vd_framework_canvas)
vd_link_opencv(${name})
