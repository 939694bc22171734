# Our ICC table evaluation against lcms2's on the same table. lcms2 serves only as the yardstick.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VD_BENCH_LCMS2 REQUIRED IMPORTED_TARGET lcms2)
target_link_libraries(${name} PRIVATE vd_engine_color_icc vd_engine_color_cmyk PkgConfig::VD_BENCH_LCMS2)
target_compile_definitions(${name} PRIVATE VD_BUILTIN_CMYK_PROFILE="${VD_ASSETS_BUILD_DIR}/color/profiles/FOGRA39L_coated.icc")
add_dependencies(${name} vd_cmyk_profile_asset)
