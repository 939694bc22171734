# The drop shadow's blur pass and whole effect renders against OpenCV's Gaussian blur of the same
# alpha plane on the same threads. OpenCV is only the yardstick.
target_link_libraries(${name} PRIVATE vd_engine_effects vd_layers_shape_layer vd_framework_async)
vd_link_opencv(${name})
