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

# Each also gets a temporary folder of its own (TMPDIR) in the shared one,
# numbered in the order the tests are added: whatever a test leaves there it
# would have left in the shared temporary folder, and test_temp_untouched
# names it and fails. Numbers, not names, below a short root: the sockets
# that land below it must fit the 107 bytes of a socket's path. The deepest,
# a terminal window's, is 70 bytes below the root (NUMBER/qt_temp-XXXXXX/
# xdg_runtime_dir/trltty-windows-UID/PID, tests/common/isolatedhome.h), so a
# root longer than 37 bytes (a longer TMPDIR) goes to /tmp instead: the
# tests run alike whatever TMPDIR is when CMake configures or later.
string(SHA1 _mox_temp_key "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${_mox_temp_key}" 0 8 _mox_temp_key)
set(MOX_TEST_TEMP /tmp/mox-tests-${_mox_temp_key})
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
  string(REGEX REPLACE "/+$" "" _mox_shared_temp "$ENV{TMPDIR}")
  string(LENGTH "${_mox_shared_temp}/mox-tests-${_mox_temp_key}" _mox_temp_length)
  if(_mox_temp_length LESS_EQUAL 37)
    set(MOX_TEST_TEMP ${_mox_shared_temp}/mox-tests-${_mox_temp_key})
  else()
    message(STATUS "The tests' temporary folders go to ${MOX_TEST_TEMP}: below TMPDIR "
                   "($ENV{TMPDIR}) their sockets would not fit a socket's path")
  endif()
endif()
set(MOX_TEST_TEMP_NAMES ${PROJECT_BINARY_DIR}/test-temp-names.txt)

# mox_isolate_test(<name>): the CTest test <name> starts in such a home, with
# such a temporary folder.
function(mox_isolate_test name)
  set(home ${MOX_TEST_HOMES}/${name})
  get_property(names GLOBAL PROPERTY MOX_TEST_TEMP_NAMES)
  list(LENGTH names number)
  set_property(GLOBAL APPEND PROPERTY MOX_TEST_TEMP_NAMES ${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               HOME=${home} XDG_CONFIG_HOME=${home}/.config XDG_DATA_HOME=${home}/.local/share
               XDG_CACHE_HOME=${home}/.cache XDG_STATE_HOME=${home}/.local/state
               TMPDIR=${MOX_TEST_TEMP}/${number})
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED test_homes)
endfunction()

# The tests' names in the order of their folders' numbers, for the fixtures
# of tests/CMakeLists.txt; written once every test is added.
function(mox_write_test_temp_names)
  get_property(names GLOBAL PROPERTY MOX_TEST_TEMP_NAMES)
  list(JOIN names "\n" text)
  file(CONFIGURE OUTPUT ${MOX_TEST_TEMP_NAMES} CONTENT "${text}\n")
endfunction()

# mox_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>] [TIMEOUT <s>]
#              [X11])
#
# One QtTest executable, registered with CTest and run under the offscreen
# platform. Tests must not use fixed ports: CTest runs them in parallel.
# TIMEOUT (300 s unless given) bounds each test function; the program may
# take twice that.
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
  # The program the test runs, and the arguments that pick it there: the
  # test's own, unless it is built into a shared program (mox_test_batches).
  set_target_properties(${name} PROPERTIES MOX_TEST_PROGRAM ${name} MOX_TEST_SELECT "")
  set(program "$<TARGET_FILE:$<TARGET_PROPERTY:${name},MOX_TEST_PROGRAM>>"
              "$<TARGET_PROPERTY:${name},MOX_TEST_SELECT>")
  if(T_X11)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-with-wm.sh ${program}
             COMMAND_EXPAND_LISTS)
    set(platform xcb)
    list(APPEND T_LABELS x11)
  else()
    add_test(NAME ${name} COMMAND ${program} COMMAND_EXPAND_LISTS)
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
  # A function that hangs meets QtTest's own watchdog before CTest's time-out:
  # QtTest then prints the stack of every thread (through gdb), where CTest
  # would only kill the program. The watchdog times a whole function, all its
  # rows together, so it gets the time the program has; CTest waits twice that.
  math(EXPR function_timeout "${T_TIMEOUT} * 1000")
  math(EXPR program_timeout "${T_TIMEOUT} * 2")
  set(env QT_QPA_PLATFORM=${platform} QTWEBENGINE_DISABLE_SANDBOX=1
          QTEST_FUNCTION_TIMEOUT=${function_timeout} ${sanitizer_env} ${T_ENV})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${program_timeout} ENVIRONMENT "${env}")
  mox_isolate_test(${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  mox_test_batch_candidate(${name} "${T_SOURCES}")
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

# Test programs built together. A test program of its own is one compile,
# most of it spent on the Qt templates that every file instantiates anew,
# and one link. So the test programs of one folder
# are built a few at a time into one program (one compile, one link), whose
# first argument names the test to run (tests/common/testbatch.h). Each test
# keeps its CTest entry, environment and isolated home, and its own target,
# which still builds the program alone (not built by default then).
#
# The batches are dealt each time CMake configures (scripts/deal-batches.py
# --tests): files that define the same name at file scope never share one,
# and a file that cannot share (it starts itself, registers something when
# the program loads, defines a macro before an include, ...) is left alone.
# A file whose names would meet another's is compiled in a namespace of its
# own, its headers included before at file scope. A test whose target gains
# definitions, libraries or dependencies after mox_add_test shares a program
# with tests made alike: its definitions are written into the program before
# its file alone. One that gains anything else (options, sources, ...) is
# left alone, so a folder's CMakeLists.txt needs nothing for it.
# -DMOX_TEST_BATCHES=OFF builds every test program on its own.
set(MOX_TEST_BATCHES ON CACHE BOOL "Build the test programs of a folder a few at a time as one program")
set(MOX_TEST_BATCH_SIZE 8 CACHE STRING "Test programs per shared program")
find_program(MOX_PYTHON3 python3)

# What a test's target holds, to see at the folder's end what changed.
set(MOX_TEST_STATE_PROPERTIES
    SOURCES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES COMPILE_DEFINITIONS COMPILE_OPTIONS
    COMPILE_FEATURES INCLUDE_DIRECTORIES LINK_OPTIONS MANUALLY_ADDED_DEPENDENCIES
    PRECOMPILE_HEADERS PRECOMPILE_HEADERS_REUSE_FROM AUTOMOC AUTOUIC AUTORCC
    LINK_DEPENDS_NO_SHARED POSITION_INDEPENDENT_CODE CXX_STANDARD RUNTIME_OUTPUT_DIRECTORY
    OUTPUT_NAME)
function(mox_test_target_state name variable)
  set(state)
  foreach(property IN LISTS MOX_TEST_STATE_PROPERTIES)
    get_target_property(value ${name} ${property})
    string(REPLACE ";" "," value "${value}")
    list(APPEND state "${property}=${value}")
  endforeach()
  set(${variable} "${state}" PARENT_SCOPE)
endfunction()

function(mox_test_batch_candidate name sources)
  # One file of its own, and maybe headers, whose moc output (from the
  # test's own step) the program then holds once for all tests that list
  # the same headers.
  set(headers)
  foreach(file IN LISTS sources)
    if(file MATCHES "\\.h$")
      get_filename_component(file ${file} ABSOLUTE)
      list(APPEND headers ${file})
    endif()
  endforeach()
  list(SORT headers)
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  list(LENGTH sources count)
  if(NOT MOX_TEST_BATCHES OR NOT MOX_PYTHON3 OR NOT count EQUAL 1)
    return()
  endif()
  get_filename_component(source ${sources} ABSOLUTE)
  get_filename_component(stem ${source} NAME_WE)
  if(NOT stem STREQUAL name OR NOT source MATCHES "\\.cpp$")
    return()
  endif()
  mox_test_target_state(${name} state)
  get_target_property(definitions ${name} COMPILE_DEFINITIONS)
  get_target_property(dependencies ${name} MANUALLY_ADDED_DEPENDENCIES)
  set_target_properties(${name} PROPERTIES MOX_TEST_STATE "${state}" MOX_TEST_SOURCE ${source}
                                           MOX_TEST_DEFINITIONS "${definitions}"
                                           MOX_TEST_HEADERS "${headers}"
                                           MOX_TEST_DEPENDENCIES "${dependencies}")
  get_property(candidates DIRECTORY PROPERTY MOX_TEST_BATCH_CANDIDATES)
  if(NOT candidates)
    cmake_language(DEFER CALL mox_test_batches)
  endif()
  set_property(DIRECTORY APPEND PROPERTY MOX_TEST_BATCH_CANDIDATES ${name})
endfunction()

# Runs once the folder's CMakeLists.txt has been read.
function(mox_test_batches)
  get_property(candidates DIRECTORY PROPERTY MOX_TEST_BATCH_CANDIDATES)
  # Tests whose targets are unchanged, by what they were made with.
  set(groups)
  set(files)
  foreach(name IN LISTS candidates)
    get_target_property(before ${name} MOX_TEST_STATE)
    mox_test_target_state(${name} now)
    # Definitions and dependencies added since go with the test into the
    # program; added libraries only make it a program of its own kind.
    set(kept)
    set(changed)
    foreach(b n IN ZIP_LISTS before now)
      if(b MATCHES "^(COMPILE_DEFINITIONS|MANUALLY_ADDED_DEPENDENCIES)=")
        list(APPEND kept "${b}")
      elseif(NOT b MATCHES "^SOURCES=")
        list(APPEND kept "${n}")
      endif()
      if(NOT b STREQUAL n AND NOT b MATCHES "^(COMPILE_DEFINITIONS|MANUALLY_ADDED_DEPENDENCIES|LINK_LIBRARIES)=")
        list(APPEND changed ${b})
      endif()
    endforeach()
    if(changed)
      continue()
    endif()
    # Definitions of the test's own: NAME or NAME=VALUE each, written as
    # #define before its file.
    get_target_property(initial ${name} MOX_TEST_DEFINITIONS)
    get_target_property(definitions ${name} COMPILE_DEFINITIONS)
    set(own)
    set(macros)
    if(definitions)
      foreach(definition IN LISTS definitions)
        if(initial AND definition IN_LIST initial)
          continue()
        endif()
        if(NOT definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)(=(.*))?$")
          set(own FAILED)
          break()
        endif()
        list(APPEND macros ${CMAKE_MATCH_1})
        list(APPEND own "#define ${CMAKE_MATCH_1} ${CMAKE_MATCH_3}")
      endforeach()
    endif()
    if(own STREQUAL "FAILED")
      continue()
    endif()
    set_target_properties(${name} PROPERTIES MOX_TEST_OWN_DEFINITIONS "${own}"
                                             MOX_TEST_OWN_MACROS "${macros}")
    # Tests made alike share a program: the same libraries and options. A
    # test with definitions of its own (often a path of this build folder)
    # shares one only with such tests, so that the others' program is the
    # same in every clone and found in the compiler cache.
    if(own)
      list(APPEND kept "OWN_DEFINITIONS")
    endif()
    get_target_property(headers ${name} MOX_TEST_HEADERS)
    list(APPEND kept "HEADERS=${headers}")
    string(MD5 group "${kept}")
    list(APPEND groups ${group})
    set(group_${group} ${group_${group}} ${name})
    get_target_property(source ${name} MOX_TEST_SOURCE)
    list(APPEND files ${source})
    set(test_of_${source} ${name})
  endforeach()
  list(REMOVE_DUPLICATES groups)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/test_batches)
  set(written)
  foreach(group IN LISTS groups)
    # Definitions every test of the kind has are the program's; the others
    # are written before the file of the test that has them.
    set(common)
    set(first_test ON)
    foreach(name IN LISTS group_${group})
      get_target_property(own ${name} MOX_TEST_OWN_DEFINITIONS)
      if(first_test)
        set(common ${own})
        set(first_test OFF)
      else()
        set(still)
        foreach(definition IN LISTS common)
          if(definition IN_LIST own)
            list(APPEND still "${definition}")
          endif()
        endforeach()
        set(common ${still})
      endif()
    endforeach()
    set(common_definitions)
    foreach(name IN LISTS group_${group})
      get_target_property(own ${name} MOX_TEST_OWN_DEFINITIONS)
      get_target_property(macros ${name} MOX_TEST_OWN_MACROS)
      set(left)
      set(left_macros)
      foreach(definition macro IN ZIP_LISTS own macros)
        if(definition AND NOT definition IN_LIST common)
          list(APPEND left "${definition}")
          list(APPEND left_macros ${macro})
        endif()
      endforeach()
      set_target_properties(${name} PROPERTIES MOX_TEST_OWN_DEFINITIONS "${left}"
                                               MOX_TEST_OWN_MACROS "${left_macros}")
    endforeach()
    list(GET group_${group} 0 model)
    get_target_property(definitions ${model} COMPILE_DEFINITIONS)
    get_target_property(initial ${model} MOX_TEST_DEFINITIONS)
    foreach(definition IN LISTS definitions)
      if(NOT (initial AND definition IN_LIST initial))
        string(REGEX REPLACE "^([A-Za-z_][A-Za-z0-9_]*).*$" "#define \\1" form "${definition}")
        string(REGEX REPLACE "^[A-Za-z_][A-Za-z0-9_]*=(.*)$" " \\1" value "${definition}")
        if(value STREQUAL definition)
          set(value " ")
        endif()
        if("${form}${value}" IN_LIST common)
          list(APPEND common_definitions "${definition}")
        endif()
      endif()
    endforeach()
    set(sources)
    foreach(name IN LISTS group_${group})
      get_target_property(source ${name} MOX_TEST_SOURCE)
      get_target_property(macros ${name} MOX_TEST_OWN_MACROS)
      if(macros)
        string(REPLACE ";" "," macros "${macros}")
        list(APPEND sources "${source}=${macros}")
      else()
        list(APPEND sources ${source})
      endif()
    endforeach()
    list(LENGTH sources count)
    if(count LESS 2)
      continue()
    endif()
    file(MAKE_DIRECTORY ${batch_dir})
    execute_process(COMMAND ${MOX_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/deal-batches.py --tests
                            ${MOX_TEST_BATCH_SIZE} ${batch_dir} ${sources}
                    OUTPUT_VARIABLE dealt RESULT_VARIABLE failed)
    if(failed)
      message(WARNING "The tests of ${CMAKE_CURRENT_SOURCE_DIR} could not be dealt into batches")
      continue()
    endif()
    string(REPLACE "\n" ";" batches "${dealt}")
    foreach(batch IN LISTS batches)
      # Tabs between the files: the clone's path may hold blanks.
      string(REPLACE "\t" ";" members "${batch}")
      list(LENGTH members size)
      if(size LESS 2)
        continue()
      endif()
      list(GET members 0 first)
      string(REGEX REPLACE "^ns:" "" first "${first}")
      set(program mox_tests_${test_of_${first}})
      set(file ${batch_dir}/${program}.cpp)
      string(CONCAT content "// Generated (cmake/MoxTesting.cmake): these test programs as one; the first\n"
                            "// argument names the test to run.\n")
      set(names)
      set(generated OFF)
      set(first_member ${first})
      set(generated_headers)
      foreach(member IN LISTS members)
        set(wrapped OFF)
        if(member MATCHES "^ns:(.*)$")
          set(wrapped ON)
          set(member ${CMAKE_MATCH_1})
        endif()
        set(name ${test_of_${member}})
        list(APPEND names ${name})
        file(RELATIVE_PATH path ${batch_dir} ${member})
        file(RELATIVE_PATH mocs ${batch_dir}
             ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp)
        string(APPEND content "#define MOX_TEST_BATCH_MEMBER ${name}\n")
        get_target_property(own ${name} MOX_TEST_OWN_DEFINITIONS)
        get_target_property(macros ${name} MOX_TEST_OWN_MACROS)
        if(own)
          string(REPLACE ";" "\n" own "${own}")
          string(APPEND content "${own}\n")
          if(own MATCHES "\\$<")
            set(generated ON)
          endif()
        endif()
        if(wrapped)
          string(APPEND content "#include \"${name}.includes.h\"\nnamespace mox_batch_${name} {\n"
                                "#include \"${path}\"\n}\n")
          # Written again whenever the test's file changes.
          add_custom_command(OUTPUT ${batch_dir}/${name}.includes.h
                             COMMAND ${MOX_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/deal-batches.py
                                     --includes ${batch_dir} ${member}
                             DEPENDS ${member} ${PROJECT_SOURCE_DIR}/scripts/deal-batches.py
                             VERBATIM)
          list(APPEND generated_headers ${batch_dir}/${name}.includes.h)
        else()
          string(APPEND content "#include \"${path}\"\n")
        endif()
        if(macros)
          foreach(macro IN LISTS macros)
            string(APPEND content "#undef ${macro}\n")
          endforeach()
        endif()
        # The moc step's file declares one placeholder when it has nothing
        # to compile: each member's gets a name of its own. The tests of one
        # program list the same headers (see above): their moc output once.
        get_target_property(headers ${name} MOX_TEST_HEADERS)
        if(NOT headers OR member STREQUAL first_member)
          string(APPEND content "#define some_compilers some_compilers_${name}\n"
                                "#define need_more_than_nothing need_more_than_nothing_${name}\n"
                                "#include \"${mocs}\"\n#undef need_more_than_nothing\n"
                                "#undef some_compilers\n")
        endif()
        string(APPEND content "#undef MOX_TEST_BATCH_MEMBER\n")
      endforeach()
      string(APPEND content "\nint main(int argc, char *argv[])\n{\n"
                            "    return MoxBatchedTest::run(argc, argv);\n}\n")
      # Written only when it changed, so an unchanged batch is not rebuilt;
      # at generation where definitions name built files.
      if(generated)
        file(GENERATE OUTPUT ${file} CONTENT "${content}")
      else()
        file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
      endif()
      list(APPEND written ${file})
      mox_test_batch_program(${program} ${file} ${names})
      target_sources(${program} PRIVATE ${generated_headers})
      if(common_definitions)
        target_compile_definitions(${program} PRIVATE ${common_definitions})
      endif()
    endforeach()
  endforeach()
  # Batches of an earlier configuration that are gone.
  file(GLOB stale ${batch_dir}/*.cpp)
  foreach(file IN LISTS stale)
    if(NOT file IN_LIST written)
      file(REMOVE ${file})
    endif()
  endforeach()
endfunction()

# mox_test_batch_program(<program> <source> <tests...>): the program made
# as the first test's target is, running the tests.
function(mox_test_batch_program program source)
  set(names ${ARGN})
  list(GET names 0 model)
  add_executable(${program} ${source})
  set_target_properties(${program} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  get_target_property(libs ${model} LINK_LIBRARIES)
  target_link_libraries(${program} PRIVATE ${libs})
  foreach(property COMPILE_OPTIONS INCLUDE_DIRECTORIES LINK_OPTIONS LINK_DEPENDS_NO_SHARED)
    get_target_property(value ${model} ${property})
    if(value)
      set_property(TARGET ${program} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  # The definitions the tests share; their own are in the program's file.
  get_target_property(value ${model} MOX_TEST_DEFINITIONS)
  if(value)
    set_property(TARGET ${program} PROPERTY COMPILE_DEFINITIONS "${value}")
  endif()
  # GCC warns of a class that holds a type of an anonymous namespace unless
  # both are in the file compiled, as each test's are in its own program.
  target_compile_options(${program} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(reuse ${model} PRECOMPILE_HEADERS_REUSE_FROM)
  if(reuse)
    target_precompile_headers(${program} REUSE_FROM ${reuse})
  endif()
  foreach(name IN LISTS names)
    # Each test's moc output, from its own target's step.
    target_include_directories(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
    add_dependencies(${program} ${name}_autogen)
    get_target_property(dependencies ${name} MANUALLY_ADDED_DEPENDENCIES)
    get_target_property(initial ${name} MOX_TEST_DEPENDENCIES)
    foreach(dependency IN LISTS dependencies)
      if(dependency AND NOT dependency IN_LIST initial)
        add_dependencies(${program} ${dependency})
      endif()
    endforeach()
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON MOX_TEST_PROGRAM ${program}
                                             MOX_TEST_SELECT ${name})
  endforeach()
endfunction()
