# A clone whose path holds a blank configures and builds: the batched tests
# (lists of files dealt at configure), the tests built alone and the moc
# wrapper (shell scripts with paths in them). A copy of the tree below a
# folder "a b" in the temporary folder is configured both ways, and a few
# targets that run moc and compile a batch are built; the compiler cache
# makes that quick.
#
# usage: cmake -DSOURCE=<tree> -DTARGETS=<target,...> -DBATCHES=<test folder>
#              [-DGENERATOR=<name>] -P CheckSpacedClone.cmake
# TARGETS are built both ways; so are the test programs of the test folder
# BATCHES (below the tree): its batch programs, and then each test alone.
if(NOT DEFINED ENV{TMPDIR} OR "$ENV{TMPDIR}" STREQUAL "")
  set(temp /tmp)
else()
  set(temp "$ENV{TMPDIR}")
endif()
string(RANDOM LENGTH 8 key)
set(root "${temp}/spaced-${key}")
set(clone "${root}/a b/clone")
file(MAKE_DIRECTORY "${clone}")
foreach(entry CMakeLists.txt Makefile README.md cmake scripts src tests fuzz bench)
  if(EXISTS "${SOURCE}/${entry}")
    file(COPY "${SOURCE}/${entry}" DESTINATION "${clone}")
  endif()
endforeach()
if(NOT GENERATOR)
  set(GENERATOR Ninja)
endif()

set(failure "")
foreach(batches ON OFF)
  if(batches)
    set(build "${clone}/build")
  else()
    set(build "${clone}/build alone")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${clone}" -B "${build}" -G "${GENERATOR}"
                          -DCMAKE_BUILD_TYPE=Release -DMOX_WERROR=OFF -DMOX_TEST_BATCHES=${batches}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    string(SUBSTRING "${err}" 0 4000 err)
    set(failure "configure with MOX_TEST_BATCHES=${batches} failed:\n${err}")
    break()
  endif()
  string(REPLACE "," ";" targets "${TARGETS}")
  file(GLOB tests RELATIVE "${SOURCE}/${BATCHES}" "${SOURCE}/${BATCHES}/tst_*.cpp")
  set(programs)
  if(batches)
    file(GLOB programs RELATIVE "${build}/${BATCHES}/test_batches"
         "${build}/${BATCHES}/test_batches/mox_tests_*.cpp")
    if(NOT programs)
      set(failure "configure dealt no batch of ${BATCHES}")
      break()
    endif()
  else()
    set(programs ${tests})
  endif()
  list(TRANSFORM programs REPLACE "\\.cpp$" "")
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target ${targets} ${programs}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    string(LENGTH "${out}" length)
    if(length GREATER 4000)
      math(EXPR start "${length} - 4000")
      string(SUBSTRING "${out}" ${start} 4000 out)
    endif()
    set(failure "build of ${targets} with MOX_TEST_BATCHES=${batches} failed:\n${out}${err}")
    break()
  endif()
endforeach()
file(REMOVE_RECURSE "${root}")
if(failure)
  message(FATAL_ERROR "A clone below \"${clone}\": ${failure}")
endif()
