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
function(vd_test name)
  cmake_parse_arguments(ARG "WIDGETS;DISPLAY" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  # A subfolder with a CMakeLists.txt of its own is a suite of its own.
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS nested_lists)
    get_filename_component(nested ${list} DIRECTORY)
    foreach(source IN LISTS sources)
      string(FIND "${source}" "${nested}/" position)
      if(position EQUAL 0)
        list(REMOVE_ITEM sources "${source}")
      endif()
    endforeach()
  endforeach()
  set(target vd_test_${name})
  add_executable(${target} ${sources})
  if(ARG_WIDGETS)
    target_link_libraries(${target} PRIVATE vd_test_main_widgets)
  else()
    target_link_libraries(${target} PRIVATE vd_test_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE VD_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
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
