# A smart object's filter stack through the runner against the same filters called directly on the
# same padded pictures; the content bake reported.
target_link_libraries(${name} PRIVATE vd_services_smart_object vd_services_filters_blur vd_services_filters_noise vd_services_filters_other
  vd_services_filters_stylize vd_services_filters_pixelate vd_editor_canvas vd_services_image_layer_cache Qt6::Gui)
