# Qt's test target defines the absolute source and build folders of every
# test (for QFINDTESTDATA, which we do not use). Those paths would make each
# clone's test objects unique to ccache and stop tests sharing one
# precompiled header, so tests link the library without them.
get_target_property(_mox_qttest_inc Qt6::Test INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(_mox_qttest_libs Qt6::Test INTERFACE_LINK_LIBRARIES)
add_library(mox_qttest INTERFACE)
target_include_directories(mox_qttest SYSTEM INTERFACE ${_mox_qttest_inc})
target_link_libraries(mox_qttest INTERFACE $<TARGET_LINKER_FILE:Qt6::Test> ${_mox_qttest_libs})
target_compile_definitions(mox_qttest INTERFACE QT_TESTLIB_LIB)

# Test code is compiled without optimisation: it builds much faster and
# speed belongs to the benchmarks.
set(MOX_TEST_COMPILE_OPTIONS -O0)

# mox_test_libraries(<variable> <targets...>): the targets a test links, with
# moxcore's shared form for moxcore (see src/CMakeLists.txt) where it exists.
function(mox_test_libraries variable)
  set(libs ${ARGN})
  if(TARGET moxcoreshared)
    list(TRANSFORM libs REPLACE "^moxcore$" moxcoreshared)
  endif()
  set(${variable} ${libs} PARENT_SCOPE)
endfunction()

# One precompiled header for every test that links moxcore.
function(mox_test_pch_target)
  if(TARGET moxtestpch OR NOT TARGET moxcore)
    return()
  endif()
  if(NOT EXISTS ${PROJECT_BINARY_DIR}/moxtestpch.cpp)
    file(WRITE ${PROJECT_BINARY_DIR}/moxtestpch.cpp "// precompiled header holder\n")
  endif()
  add_library(moxtestpch OBJECT ${PROJECT_BINARY_DIR}/moxtestpch.cpp)
  set_target_properties(moxtestpch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  mox_test_libraries(libs moxcore)
  target_link_libraries(moxtestpch PRIVATE mox_qttest ${libs})
  target_compile_options(moxtestpch PRIVATE ${MOX_TEST_COMPILE_OPTIONS})
  target_precompile_headers(moxtestpch PRIVATE <QtTest> <QtWidgets> <QtNetwork>)
endfunction()

# Sanitizer builds run every test with leak detection on. The suppression
# file lists only leaks inside Qt and the system libraries; a leak of ours
# is mended, never listed there.
set(MOX_TEST_SANITIZER_ENV "")
if(MOX_SANITIZE)
  set(MOX_TEST_SANITIZER_ENV
      "ASAN_OPTIONS=detect_leaks=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1")
  # The browser engine's own wrong-sized deletes, which no option limits to
  # that library; see the file.
  add_library(mox_enginedeletes OBJECT ${PROJECT_SOURCE_DIR}/tests/common/enginedeletes.cpp)
  set_target_properties(mox_enginedeletes PROPERTIES AUTOMOC OFF)
  target_link_libraries(mox_enginedeletes PUBLIC ${CMAKE_DL_LIBS})
endif()

# Every test program sets up a temporary home of its own (tests/common/
# isolatedhome.h). Under CTest each one starts with a home of its own below
# the build folder instead of the user's: whatever a test program leaves
# there it wrote past its own, and the test test_homes_untouched, run after
# the others (tests/CMakeLists.txt), names it and fails.
set(MOX_TEST_HOMES ${PROJECT_BINARY_DIR}/test-homes)

# mox_isolate_test(<name>): the CTest test <name> starts in such a home.
function(mox_isolate_test name)
  set(home ${MOX_TEST_HOMES}/${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               HOME=${home} XDG_CONFIG_HOME=${home}/.config XDG_DATA_HOME=${home}/.local/share
               XDG_CACHE_HOME=${home}/.cache XDG_STATE_HOME=${home}/.local/state)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED test_homes)
endfunction()

# mox_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>] [TIMEOUT <s>]
#              [X11])
#
# One QtTest executable, registered with CTest and run under the offscreen
# platform. Tests must not use fixed ports: CTest runs them in parallel.
#
# X11: the test needs a real window manager (window placement, frames,
# activation). It runs on the xcb platform under scripts/run-with-wm.sh,
# which gives it a virtual X server of its own with openbox, and carries the
# label "x11".
function(mox_add_test name)
  cmake_parse_arguments(T "X11" "TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  if(NOT T_SOURCES)
    set(T_SOURCES ${name}.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  mox_test_libraries(libs ${T_LIBS})
  target_link_libraries(${name} PRIVATE mox_qttest ${libs})
  # A changed shared library is picked up when the test starts: relinking
  # every test after each change in moxcore would cost minutes.
  set_target_properties(${name} PROPERTIES LINK_DEPENDS_NO_SHARED ON)
  if(MOX_SANITIZE)
    target_link_libraries(${name} PRIVATE mox_enginedeletes)
  endif()
  target_compile_options(${name} PRIVATE ${MOX_TEST_COMPILE_OPTIONS})
  if(moxcore IN_LIST T_LIBS)
    mox_test_pch_target()
    target_precompile_headers(${name} REUSE_FROM moxtestpch)
    # A test includes its own moc output, so the file automoc adds is empty;
    # loading the header into it would cost more than the test's own file.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(T_X11)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-with-wm.sh
                                  $<TARGET_FILE:${name}>)
    set(platform xcb)
    list(APPEND T_LABELS x11)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(platform offscreen)
  endif()
  set(sanitizer_env ${MOX_TEST_SANITIZER_ENV})
  if(T_X11 AND MOX_SANITIZE)
    # No X11 test draws with GL, but the browser engine makes a GLX context
    # at start, and Mesa keeps state from it that the leak check sees once
    # the driver is unloaded, where no frame names it. Without GL, Qt Quick
    # (the browser engine's view) must draw in software, or the window's
    # backing store flushes through a graphics context it could not make.
    list(APPEND sanitizer_env QT_XCB_GL_INTEGRATION=none QT_QUICK_BACKEND=software)
  endif()
  set(env QT_QPA_PLATFORM=${platform} QTWEBENGINE_DISABLE_SANDBOX=1 ${sanitizer_env} ${T_ENV})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
  mox_isolate_test(${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# Every tst_*.cpp in the calling folder becomes one test that links LIBS;
# X11 as for mox_add_test.
function(mox_add_test_folder)
  cmake_parse_arguments(T "X11" "" "LIBS;ENV" ${ARGN})
  set(x11)
  if(T_X11)
    set(x11 X11)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    mox_add_test(${name} SOURCES ${src} LIBS ${T_LIBS} ENV ${T_ENV} ${x11})
  endforeach()
endfunction()
