# The application logic is cut into small static libraries, one per folder that holds a
# CMakeLists.txt calling vd_module(), each with its sources found by glob so that adding a
# file needs no edit of a shared list. vd_module_group() makes vd_<folder> for a top-level
# folder of app/: an interface target over every module below it.

get_filename_component(VD_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Most of a file's compile time goes to the headers it includes and the templates they make it
# instantiate (providers, JSON, coroutine frames), which every file of a module shares: compiling
# a module's or suite's files in batches as one translation unit pays for them once per batch.
# Files of one batch share a translation unit, so names in their anonymous namespaces must differ.
option(VD_UNITY "Compile the files of each module and suite in batches" ON)
set(VD_UNITY_BATCH 16 CACHE STRING "Files per batch of a unity build")

# Targets that use Filament directly compile file by file: its headers define assert_invariant as
# a macro, which breaks nlohmann/json (a member of that name) in any later file of a batch.
function(vd_unity_build target)
  if(VD_UNITY AND NOT "filament::filament" IN_LIST ARGN)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VD_UNITY_BATCH})
  endif()
endfunction()

# Removes from the list named by var the files below a subfolder of the current folder that
# holds a CMakeLists.txt of its own: such a folder is a module (or suite) of its own.
function(_vd_drop_nested var)
  set(files ${${var}})
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS nested_lists)
    get_filename_component(nested ${list} DIRECTORY)
    list(FILTER files EXCLUDE REGEX "^${nested}/")
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

function(vd_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(target vd_${name})
  get_property(group GLOBAL PROPERTY VD_CURRENT_GROUP)
  set_property(GLOBAL APPEND PROPERTY VD_GROUP_${group} ${target})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  _vd_drop_nested(sources)
  if(NOT sources)
    # Headers only: nothing to archive.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${VD_SOURCE_ROOT}/app)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  _vd_drop_nested(headers)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${VD_SOURCE_ROOT}/app)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vd_unity_build(${target} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY VD_APP_MODULES ${target})
endfunction()

function(vd_module_group top)
  add_library(vd_${top} INTERFACE)
  target_include_directories(vd_${top} INTERFACE ${VD_SOURCE_ROOT}/app)
  set_property(GLOBAL PROPERTY VD_CURRENT_GROUP ${top})
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(dir ${list} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
  get_property(members GLOBAL PROPERTY VD_GROUP_${top})
  target_link_libraries(vd_${top} INTERFACE ${members})
endfunction()

# One test executable per test folder: every *_test.cpp in it, GoogleTest with a main
# that starts a Qt application (QApplication with WIDGETS, else QGuiApplication).
# DISPLAY marks suites that need a real X display (the 3D renderer); sanitizer builds preload the
# GL driver into them (cmake/sanitizers.cmake). NO_UNITY compiles a suite file by file, for
# suites whose files each keep their own helpers of the same names. SERIAL runs
# a suite's tests alone, for stress tests that measure the program under their own load only.
# Qt Test's own absolute test-data folders, which no suite uses, are left out (see vd_qt_test);
# absolute paths in definitions go only to the files that use them (vd_localise_path_definitions).
function(vd_test name)
  cmake_parse_arguments(ARG "WIDGETS;DISPLAY;NO_UNITY;SERIAL" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  _vd_drop_nested(sources)
  set(target vd_test_${name})
  add_executable(${target} ${sources})
  if(ARG_WIDGETS)
    target_link_libraries(${target} PRIVATE vd_test_main_widgets)
  else()
    target_link_libraries(${target} PRIVATE vd_test_main)
  endif()
  list(TRANSFORM ARG_LIBS REPLACE "^Qt6::Test$" vd_qt_test)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE VD_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY VD_PATH_DEFINITION_TARGETS ${target})
  if(NOT ARG_NO_UNITY)
    vd_unity_build(${target} ${ARG_LIBS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(env "")
  if(NOT ARG_DISPLAY)
    set(env "QT_QPA_PLATFORM=offscreen")
  elseif(VD_SOFTWARE_GL_DRIVER)
    set(env "LD_PRELOAD=${VD_SOFTWARE_GL_DRIVER}")
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  # Listing a suite's tests may take long beside other builds, and under the sanitizers.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_PREFIX "${name}."
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}" LABELS "${name}" RUN_SERIAL ${serial})
endfunction()

# A definition holding an absolute path (or a generator expression, such as a target's file)
# differs between clones, and on a whole target's compile line it would keep the compiler cache
# from sharing any of the target's objects. After the targets are complete, this moves each such
# definition of the registered targets onto the source files that name it, as found when CMake
# runs: a file that starts using one needs CMake to run again. When a header of the target's
# folder names it, the definition stays on the whole target.
function(vd_localise_path_definitions)
  get_property(targets GLOBAL PROPERTY VD_PATH_DEFINITION_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    if(NOT definitions)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(GLOB_RECURSE headers ${source_dir}/*.h ${source_dir}/*.hpp)
    set(kept "")
    foreach(definition IN LISTS definitions)
      set(name "")
      if(definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
        set(name ${CMAKE_MATCH_1})
        set(value "${CMAKE_MATCH_2}")
        if(NOT (value MATCHES "^\"?/" OR value MATCHES "\\$<"))
          set(name "")
        endif()
      endif()
      set(in_header FALSE)
      if(name)
        foreach(header IN LISTS headers)
          file(STRINGS ${header} uses REGEX "${name}" LIMIT_COUNT 1)
          if(uses)
            set(in_header TRUE)
          endif()
        endforeach()
      endif()
      if(NOT name OR in_header)
        list(APPEND kept "${definition}")
        continue()
      endif()
      foreach(source IN LISTS sources)
        if(NOT IS_ABSOLUTE ${source})
          set(source ${source_dir}/${source})
        endif()
        if(EXISTS ${source})
          file(STRINGS ${source} uses REGEX "${name}" LIMIT_COUNT 1)
          if(uses)
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY
              COMPILE_DEFINITIONS "${definition}")
          endif()
        endif()
      endforeach()
    endforeach()
    set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${kept}")
  endforeach()
endfunction()
