# Vector layers through the compositor against QPainter filling the same outlines and pictures.
target_link_libraries(${name} PRIVATE vd_engine_compositor vd_engine_image_layer_cache vd_layers_shape_layer vd_layers_line
  vd_layers_drawing vd_layers_content_path Qt6::Gui)
