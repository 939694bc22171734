# Materials compiled from the .mat sources beside this file into <assets>/materials/*.filamat.
file(GLOB vd_material_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.mat)
vd_compile_materials(vd_materials
  OUTPUT_DIR ${VD_ASSETS_BUILD_DIR}/materials
  SOURCES ${vd_material_sources})
add_dependencies(vd_assets vd_materials)
