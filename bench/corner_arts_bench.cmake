# The corner arts at 1024 and 4096 pixels, soft glow's blur against OpenCV's and the tree against
# QPainter drawing its shapes directly. OpenCV serves only as the yardstick here.
target_link_libraries(${name} PRIVATE vd_engine_generators_corner_art_arts vd_framework_canvas)
vd_link_opencv(${name})
