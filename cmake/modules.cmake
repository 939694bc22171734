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
  vd_asan_pattern_of(${name} listed)
  if(listed)
    set_property(GLOBAL APPEND PROPERTY VD_ASAN_MODULES ${target})
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  _vd_drop_nested(headers)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${VD_SOURCE_ROOT}/app)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vd_unity_build(${target} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  vd_sanitized_module_options(${target} ${name})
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
# a suite's tests alone, for probes that measure the window under their own load only.
# OWN_DISPLAY runs each test on an X display of its own, for suites that need the keyboard focus
# or click at screen positions, which another suite's window on a shared display may take. HEAVY
# marks suites whose every test drives the whole program (software GL, 1080p renders, videos):
# each test has its own display and takes three of ctest's job slots, so at most two run beside
# each other on eight with light suites in the slots left, and one alone on fewer than six.
# COST is about a test's seconds: ctest starts the costliest first, as it would from the cost data
# a run leaves behind, which a fresh clone lacks (the long suites would otherwise start last, by
# their place in the list, and run on alone at the end); HEAVY suites cost 100 unless they say.
# Qt Test's own absolute test-data folders, which no suite uses, are left out (see vd_qt_test).
# VD_TEST_SOURCE_DIR is the suite's folder relative to the source root, as are all paths in the
# suites' definitions (tests/CMakeLists.txt says why); ctest gives every test the root itself.
function(vd_test name)
  cmake_parse_arguments(ARG "WIDGETS;DISPLAY;NO_UNITY;SERIAL;HEAVY;OWN_DISPLAY" "TIMEOUT;COST" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  _vd_drop_nested(sources)
  set(target vd_test_${name})
  add_executable(${target} ${sources})
  vd_asan_pattern_of(${name} listed)
  if(listed)
    set_property(GLOBAL APPEND PROPERTY VD_ASAN_SUITES ${name})
  endif()
  if(ARG_WIDGETS)
    target_link_libraries(${target} PRIVATE vd_test_main_widgets)
  else()
    target_link_libraries(${target} PRIVATE vd_test_main)
  endif()
  list(TRANSFORM ARG_LIBS REPLACE "^Qt6::Test$" vd_qt_test)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  file(RELATIVE_PATH suite_dir ${VD_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE VD_TEST_SOURCE_DIR="${suite_dir}")
  if(NOT ARG_NO_UNITY)
    vd_unity_build(${target} ${ARG_LIBS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  # gtest_discover_tests hands PROPERTIES on as one flat list, which drops an empty value and splits
  # a list value: ENVIRONMENT holds the source root alone, the platform or the preloaded driver goes
  # in through ENVIRONMENT_MODIFICATION.
  set(processors 1)
  if(ARG_HEAVY)
    set(processors 3)
    if(NOT ARG_COST)
      set(ARG_COST 100)
    endif()
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  if(ARG_HEAVY OR ARG_OWN_DISPLAY)
    # gtest_discover_tests starts both the listing and each test through the emulator.
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${VD_SOURCE_ROOT}/tests/support/run_on_own_display.sh)
  endif()
  set(properties TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "VD_SOURCE_ROOT=${VD_SOURCE_ROOT}" LABELS ${name}
    RUN_SERIAL ${serial} PROCESSORS ${processors} COST ${ARG_COST})
  if(NOT ARG_DISPLAY)
    list(APPEND properties ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  elseif(VD_SOFTWARE_GL_DRIVER)
    list(APPEND properties ENVIRONMENT_MODIFICATION "LD_PRELOAD=set:${VD_SOFTWARE_GL_DRIVER}")
  endif()
  # Listing a suite's tests may take long beside other builds, and under the sanitizers.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_PREFIX "${name}."
    PROPERTIES ${properties})
endfunction()
