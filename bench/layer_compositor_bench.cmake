# Image layers through the compositor against plain QPainter draws of the same pictures.
target_link_libraries(${name} PRIVATE vd_engine_compositor vd_engine_image_layer_cache Qt6::Gui)
