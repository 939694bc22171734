# Compiler launcher, linker and warnings shared by every target.
find_program(VD_CCACHE ccache)
if(VD_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VD_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VD_CCACHE})
endif()

find_program(VD_MOLD mold)
if(VD_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
