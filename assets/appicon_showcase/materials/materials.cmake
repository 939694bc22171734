# The Showcase's materials, compiled into <assets>/appicon_showcase/materials/*.filamat.
file(GLOB vd_showcase_material_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.mat)
vd_compile_materials(vd_showcase_materials
  OUTPUT_DIR ${VD_ASSETS_BUILD_DIR}/appicon_showcase/materials
  SOURCES ${vd_showcase_material_sources})
add_dependencies(vd_assets vd_showcase_materials)
