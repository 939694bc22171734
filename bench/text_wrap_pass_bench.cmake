# The wrap pass over an unchanged page against a plain walk of the same tree.
target_link_libraries(${name} PRIVATE vd_layers_text_wrap_pass vd_layers_text_wrap_kinds vd_layers_shape_layer
  vd_layers_group vd_layers_text)
