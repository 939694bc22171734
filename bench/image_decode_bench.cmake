# The decode road against a bare QImageReader decode of the same file.
target_link_libraries(${name} PRIVATE vd_engine_image_decode Qt6::Gui)
