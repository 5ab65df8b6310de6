# Fails when a test program left anything in the home CTest started it with
# (see MoxTesting.cmake): it wrote past its own temporary home, where it
# would have changed the user's own settings and files.
#
# usage: cmake -DHOMES=<folder> -P CheckTestHomes.cmake
file(GLOB tests LIST_DIRECTORIES true RELATIVE ${HOMES} ${HOMES}/*)
foreach(test IN LISTS tests)
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${HOMES} ${HOMES}/${test}/*)
  list(JOIN left "\n  " paths)
  message("${test} wrote into the home it was started with (${HOMES}/${test}):\n  ${paths}")
endforeach()
if(tests)
  message(FATAL_ERROR "Test programs wrote into the user's home: each must use a home of "
                      "its own (tests/common/isolatedhome.h)")
endif()
