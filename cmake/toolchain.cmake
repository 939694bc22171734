# Compiler launcher, linker, debug information and warnings shared by every target.
get_filename_component(_vd_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# ccache, set up so that a clone in another folder hits the same entries: paths under the
# source root are hashed relative to it, the working folder is not hashed, and both debug
# information and __FILE__ name the source root "." so that the cached objects fit every clone
# (a unity batch includes its files by absolute path, and test macros expand __FILE__).
option(VD_COMPILER_CACHE "Compile through ccache when it is installed" ON)
if(VD_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(VD_CCACHE ccache)
  if(VD_CCACHE)
    set(_vd_launcher env CCACHE_BASEDIR=${_vd_root} CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime ${VD_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${VD_LAUNCHER_PREFIX} ${_vd_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VD_LAUNCHER_PREFIX} ${_vd_launcher})
    add_compile_options(-ffile-prefix-map=${_vd_root}=.)
  endif()
endif()

# How much debug information optimised builds carry: full for a developer's debugger, lines
# (enough for backtraces, and cheaper to compile and link) for CI, or none.
set(VD_DEBUG_INFO full CACHE STRING "Debug information of optimised builds: full, lines or none")
set_property(CACHE VD_DEBUG_INFO PROPERTY STRINGS full lines none)
if(VD_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
elseif(VD_DEBUG_INFO STREQUAL "none")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g0>)
elseif(NOT VD_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "VD_DEBUG_INFO must be full, lines or none, not ${VD_DEBUG_INFO}")
endif()

find_program(VD_MOLD mold)
if(VD_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Designated initialisers that leave members at their defaults are how change sets are written.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# clang checks the locking rules written with GUARDED_BY and friends (framework/threads).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Wthread-safety -Werror=thread-safety)
endif()
