# The Filament renderer: its imported targets, and build steps that run its tools so that
# materials and image-based lighting are made from our sources and remade only when they change.
find_package(filament 1.9 REQUIRED CONFIG)
find_program(VD_MATC matc REQUIRED)
find_program(VD_CMGEN cmgen REQUIRED)

# vd_compile_materials(<target> OUTPUT_DIR <dir> SOURCES <a.mat>...)
# Makes <target> build <dir>/<name>.filamat from each source, for the desktop OpenGL back-end
# (the only one that runs here).
function(vd_compile_materials target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES" ${ARGN})
  set(outputs)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    set(output ${ARG_OUTPUT_DIR}/${name}.filamat)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
      COMMAND ${VD_MATC} -p desktop -a opengl -o ${output} ${source}
      DEPENDS ${source} ${VD_MATC}
      COMMENT "Compiling material ${name}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()

# vd_bake_ibl(<target> HDR <sky.hdr> OUTPUT_DIR <dir> [SIZE <n>] [DEPENDS <files or targets>...])
# Makes <target> run cmgen on an equirectangular Radiance image. cmgen names its files after the
# folder: <dir>/<folder>_ibl.ktx (reflections, with the irradiance harmonics in its metadata)
# and <dir>/<folder>_skybox.ktx.
function(vd_bake_ibl target)
  cmake_parse_arguments(ARG "" "HDR;OUTPUT_DIR;SIZE" "DEPENDS" ${ARGN})
  if(NOT ARG_SIZE)
    set(ARG_SIZE 256)
  endif()
  get_filename_component(folder ${ARG_OUTPUT_DIR} NAME)
  set(outputs ${ARG_OUTPUT_DIR}/${folder}_ibl.ktx ${ARG_OUTPUT_DIR}/${folder}_skybox.ktx)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${VD_CMGEN} --quiet --format=ktx --size=${ARG_SIZE} --deploy=${ARG_OUTPUT_DIR}
            ${ARG_HDR}
    DEPENDS ${ARG_HDR} ${ARG_DEPENDS} ${VD_CMGEN}
    COMMENT "Baking image-based lighting ${folder}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()
