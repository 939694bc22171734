# The application logic is cut into small static libraries, one per folder that holds a
# CMakeLists.txt calling vd_module(), each with its sources found by glob so that adding a
# file needs no edit of a shared list. vd_module_group() makes vd_<folder> for a top-level
# folder of app/: an interface target over every module below it.

get_filename_component(VD_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

function(vd_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(target vd_${name})
  get_property(group GLOBAL PROPERTY VD_CURRENT_GROUP)
  set_property(GLOBAL APPEND PROPERTY VD_GROUP_${group} ${target})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Headers only: nothing to archive.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${VD_SOURCE_ROOT}/app)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${VD_SOURCE_ROOT}/app)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vd_use_precompiled_headers(${target} APP)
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
# DISPLAY marks suites that need a real X display (the 3D renderer).
#
# Absolute paths in compile definitions differ between clones and would keep the compiler cache
# from sharing objects, so VD_TEST_SOURCE_DIR is given only to the files that use it (found when
# CMake runs: a file that starts using it needs CMake to run again), and Qt Test's own absolute
# test-data folders, which no suite uses, are left out.
function(vd_test name)
  cmake_parse_arguments(ARG "WIDGETS;DISPLAY" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  set(target vd_test_${name})
  add_executable(${target} ${sources})
  if(ARG_WIDGETS)
    target_link_libraries(${target} PRIVATE vd_test_main_widgets)
  else()
    target_link_libraries(${target} PRIVATE vd_test_main)
  endif()
  list(TRANSFORM ARG_LIBS REPLACE "^Qt6::Test$" vd_qt_test)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  foreach(source IN LISTS sources)
    file(STRINGS ${source} uses REGEX "VD_TEST_SOURCE_DIR" LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE ${source} APPEND PROPERTY
        COMPILE_DEFINITIONS VD_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
  endforeach()
  vd_use_precompiled_headers(${target} TEST)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(env "")
  if(NOT ARG_DISPLAY)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${name}."
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}" LABELS "${name}")
endfunction()
