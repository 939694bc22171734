# Sanitizer builds: VD_SANITIZE="address,undefined" or "thread" instruments every target of
# the tree (clang). They build in their own folder (scripts/sanitize.sh) and run the suites
# with the suppressions in tests/sanitizer/.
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

# The fuzzers live in the ASan+UBSan build: the edge coverage they steer by is compiled into every
# module there, so the application is compiled once for both instead of a second time in a fuzzing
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
