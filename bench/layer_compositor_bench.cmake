# Image layers through the compositor against plain QPainter draws of the same pictures.
target_link_libraries(${name} PRIVATE vd_editor_canvas vd_services_image_layer_cache Qt6::Gui)
