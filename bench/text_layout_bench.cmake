find_package(PkgConfig REQUIRED)
pkg_check_modules(VD_HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
target_link_libraries(${name} PRIVATE vd_layers_text PkgConfig::VD_HARFBUZZ)
