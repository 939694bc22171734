# The bevel field and edge tracing against OpenCV on the same images and thread count. OpenCV
# serves only as the yardstick.
target_link_libraries(${name} PRIVATE vd_engine_effects_bevel_field vd_engine_effects_stroke_contour)
vd_link_opencv(${name})
