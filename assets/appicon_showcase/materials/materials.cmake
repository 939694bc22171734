# The Showcase's materials, compiled into <assets>/appicon_showcase/materials/*.filamat.
file(GLOB vd_showcase_material_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.mat)
vd_compile_materials(vd_showcase_materials
  OUTPUT_DIR ${VD_ASSETS_BUILD_DIR}/appicon_showcase/materials
  SOURCES ${vd_showcase_material_sources})
add_dependencies(vd_assets vd_showcase_materials)

# The laptop deck's key legends picture (white glyphs in the alpha channel).
add_custom_command(OUTPUT ${VD_ASSETS_BUILD_DIR}/appicon_showcase/macbook_pro_legends.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VD_ASSETS_BUILD_DIR}/appicon_showcase
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/../macbook_pro_legends.png
          ${VD_ASSETS_BUILD_DIR}/appicon_showcase/macbook_pro_legends.png
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../macbook_pro_legends.png
  VERBATIM)
add_custom_target(vd_showcase_legends DEPENDS ${VD_ASSETS_BUILD_DIR}/appicon_showcase/macbook_pro_legends.png)
add_dependencies(vd_showcase_materials vd_showcase_legends)

# The home-screen pictures: the app-icon atlases and the default wallpaper (drawn by
# scripts/generate_appicon_showcase_pictures.py).
set(vd_showcase_home_pictures iphone_home_apps.png macbook_dock.png macbook_pro_wallpaper.jpg)
set(vd_showcase_home_outputs)
foreach(picture IN LISTS vd_showcase_home_pictures)
  add_custom_command(OUTPUT ${VD_ASSETS_BUILD_DIR}/appicon_showcase/${picture}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VD_ASSETS_BUILD_DIR}/appicon_showcase
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/../${picture} ${VD_ASSETS_BUILD_DIR}/appicon_showcase/${picture}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../${picture}
    VERBATIM)
  list(APPEND vd_showcase_home_outputs ${VD_ASSETS_BUILD_DIR}/appicon_showcase/${picture})
endforeach()
add_custom_target(vd_showcase_home_pictures DEPENDS ${vd_showcase_home_outputs})
add_dependencies(vd_assets vd_showcase_home_pictures)
