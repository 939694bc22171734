# Precompiled headers for the heavy, stable outside headers (the standard library, Qt Core and
# Gui, QCoro and, for tests, GoogleTest). Two host targets compile them once: vd_pch_app for the
# modules and vd_pch_test for the test programs; every module and test reuses the host's header
# instead of parsing these headers again in each file. GCC pays to load a precompiled header in
# every file, by far the most for nlohmann's JSON, which most files do not include: so it stays
# out, and headers that only pass JSON along should include json_fwd.hpp.
#
# GCC takes a precompiled header only when the macros it saw are defined the same way and the
# position-independence flags agree, so each consumer also gets the hosts' include folders and
# definitions (compile-only: it links nothing more). Only headers from outside the tree are
# listed, so the generated header reads the same in every clone and the compiler cache can share
# its users. A module that needs one of these headers still includes it: the list is an
# optimisation, and VD_PCH=OFF builds without it.
option(VD_PCH "Precompile the heavy outside headers once and share them across targets" ON)

set(VD_PCH_APP_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <functional> <limits> <map> <memory>
  <mutex> <numbers> <optional> <set> <span> <stdexcept> <string> <string_view> <unordered_map>
  <utility> <variant> <vector>
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QHash> <QtCore/QVariant>
  <QtGui/QColor> <QtGui/QImage> <QtGui/QPainterPath> <QtGui/QTransform>
  <QCoro/QCoroTask>)
set(VD_PCH_TEST_HEADERS ${VD_PCH_APP_HEADERS} <gtest/gtest.h>)
set(VD_PCH_APP_USAGE Qt6::Gui QCoro6::Core)
set(VD_PCH_TEST_USAGE ${VD_PCH_APP_USAGE} GTest::gmock)

# Gives target the include folders and definitions of the given libraries without linking them.
function(_vd_compile_only_usage target)
  foreach(lib IN LISTS ARGN)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_OPTIONS>)
  endforeach()
endfunction()

# vd_add_precompiled_headers(APP|TEST): makes the host of that kind; call once per kind, after
# the directory's compile options are set and before the targets that reuse it.
function(vd_add_precompiled_headers kind)
  if(NOT VD_PCH)
    return()
  endif()
  set(empty ${CMAKE_BINARY_DIR}/vd_pch_host.cpp)
  if(NOT EXISTS ${empty})
    file(WRITE ${empty} "// Host of the shared precompiled headers.\n")
  endif()
  string(TOLOWER ${kind} lower)
  set(host vd_pch_${lower})
  add_library(${host} OBJECT ${empty})
  _vd_compile_only_usage(${host} ${VD_PCH_${kind}_USAGE})
  target_precompile_headers(${host} PRIVATE ${VD_PCH_${kind}_HEADERS})
  set_target_properties(${host} PROPERTIES AUTOMOC OFF)
  set_property(GLOBAL APPEND PROPERTY VD_PCH_HOSTS ${kind})
endfunction()

# vd_use_precompiled_headers(<target> APP|TEST): lets target reuse the shared header of that kind.
function(vd_use_precompiled_headers target kind)
  get_property(hosts GLOBAL PROPERTY VD_PCH_HOSTS)
  if(NOT VD_PCH OR NOT kind IN_LIST hosts)
    return()
  endif()
  string(TOLOWER ${kind} lower)
  _vd_compile_only_usage(${target} ${VD_PCH_${kind}_USAGE})
  target_precompile_headers(${target} REUSE_FROM vd_pch_${lower})
  # Qt's headers make every object refer to Qt Core's version tag.
  target_link_libraries(${target} PRIVATE Qt6::Core)
  # Most targets have nothing for moc, and loading the header for an empty file costs more than
  # the header saves where there is something.
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
