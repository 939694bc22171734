# Sanitizer builds (clang), each in a folder of its own beside the plain build (scripts/sanitize.sh),
# running their suites with the suppressions in tests/sanitizer/:
#   VD_SANITIZE="address,undefined"  builds the suites of the modules tests/sanitizer/asan_modules.txt
#     names and the fuzzers, which link only those modules: what they need is compiled, the rest of
#     the tree is not.
#   VD_SANITIZE="thread"  builds the suites scripts/sanitize.sh names from tests/sanitizer/tsan_suites.txt.
# Everything a sanitizer build compiles is instrumented.
set(VD_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread (empty: none)")

if(VD_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VD_SANITIZE needs clang")
  endif()
  if(NOT VD_SANITIZE MATCHES "^(address,undefined|undefined,address|address|undefined|thread)$")
    message(FATAL_ERROR "VD_SANITIZE must be address,undefined or thread, not '${VD_SANITIZE}'")
  endif()
  set(vd_sanitize_flags -fsanitize=${VD_SANITIZE} -fno-omit-frame-pointer)
  if(VD_SANITIZE MATCHES "undefined")
    # clang 14 cannot emit the function-type check for coroutine frames ("Cannot represent
    # a difference across sections"); a finding stops the test instead of scrolling past.
    list(APPEND vd_sanitize_flags -fno-sanitize=function -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${vd_sanitize_flags})
  add_link_options(${vd_sanitize_flags})
  # -O1 keeps the sanitizers' stacks exact and the instrumented code fast enough; at -O2 the
  # checks' extra code roughly doubles the optimiser's work (a costly batch: 104 → 80 CPU-s).
  add_compile_options(-O1)
endif()

# Under the sanitizers only the modules that walk pixels or bytes keep -O1 (the canvas, the message
# codec, the engine and layer modules and the environment-map bakes, whose suites and fuzzers run
# those loops); the others compile at -O0, in less than half the time for their JSON, provider and
# coroutine code, and a memory error shows at any level.
function(vd_sanitized_module_options target name)
  if(VD_SANITIZE AND NOT name MATCHES "^(engine|layers|services_hdri)_|^framework_(canvas|channels)$")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# The fuzzers live in the ASan+UBSan build: the edge coverage they steer by is compiled into every
# module there, so the readers are compiled once for both instead of a second time in a fuzzing
# build of its own. Edge counters only: libFuzzer's comparison tracing calls a hook on every
# comparison, which made the suites' pixel loops up to three times slower.
if(VD_SANITIZE MATCHES "address")
  add_compile_options(-fsanitize-coverage=inline-8bit-counters,pc-table)
endif()

# Mesa unloads its GL driver when a renderer's display closes, so a leak report at exit could
# not name the driver's own allocations to suppress them. Under AddressSanitizer the suites that
# render preload the software driver Xvfb runs on, which keeps it loaded to the end.
if(VD_SANITIZE MATCHES "address")
  find_library(VD_SOFTWARE_GL_DRIVER NAMES swrast_dri.so PATH_SUFFIXES dri)
  if(NOT VD_SOFTWARE_GL_DRIVER)
    message(FATAL_ERROR "Mesa's software GL driver (swrast_dri.so, libgl1-mesa-dri) is not installed")
  endif()
endif()

# The ASan+UBSan build's list: each line's first word, a shell pattern over module and suite names.
if(VD_SANITIZE MATCHES "address")
  set(VD_ASAN_LIST ${PROJECT_SOURCE_DIR}/tests/sanitizer/asan_modules.txt)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VD_ASAN_LIST})
  file(STRINGS ${VD_ASAN_LIST} lines REGEX "^[a-z0-9_*?]")
  set(VD_ASAN_PATTERNS "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^ \t]+" pattern "${line}")
    list(APPEND VD_ASAN_PATTERNS ${pattern})
  endforeach()
endif()

# Sets out to the first pattern of the ASan+UBSan list that name matches, or to an empty string
# (and always empty outside that build).
function(vd_asan_pattern_of name out)
  foreach(pattern IN LISTS VD_ASAN_PATTERNS)
    string(REPLACE "*" "[a-z0-9_]*" regex "${pattern}")
    string(REPLACE "?" "[a-z0-9_]" regex "${regex}")
    if(name MATCHES "^${regex}$")
      set_property(GLOBAL APPEND PROPERTY VD_ASAN_MATCHED ${pattern})
      set(${out} ${pattern} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# After every module and suite is defined: fails on a line of the list that names nothing, and
# writes the suites to run for scripts/sanitize.sh (asan_suites.txt in the build folder).
function(vd_asan_finish)
  if(NOT VD_SANITIZE MATCHES "address")
    return()
  endif()
  get_property(matched GLOBAL PROPERTY VD_ASAN_MATCHED)
  foreach(pattern IN LISTS VD_ASAN_PATTERNS)
    if(NOT pattern IN_LIST matched)
      message(FATAL_ERROR "${VD_ASAN_LIST}: '${pattern}' names no module or suite")
    endif()
  endforeach()
  get_property(suites GLOBAL PROPERTY VD_ASAN_SUITES)
  list(JOIN suites "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/asan_suites.txt "${text}\n")
endfunction()
