# The temporary folders the tests run with (see MoxTesting.cmake), one per
# test, numbered as the lines of NAMES. With MAKE set: made anew, empty.
# Without: fails, naming the files, when a test left anything in its own
# (it would have left it in the shared temporary folder), then removes them.
#
# usage: cmake -DROOT=<folder> -DNAMES=<file> [-DMAKE=1] -P CheckTestTemp.cmake
file(STRINGS ${NAMES} names)
if(MAKE)
  file(REMOVE_RECURSE ${ROOT})
  list(LENGTH names count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(number RANGE ${last})
      file(MAKE_DIRECTORY ${ROOT}/${number})
    endforeach()
  endif()
  return()
endif()
set(failed FALSE)
set(number 0)
foreach(name IN LISTS names)
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${ROOT}/${number} ${ROOT}/${number}/*)
  if(left)
    list(JOIN left "\n  " paths)
    message("${name} left in the temporary folder (${ROOT}/${number}):\n  ${paths}")
    set(failed TRUE)
  endif()
  math(EXPR number "${number} + 1")
endforeach()
file(REMOVE_RECURSE ${ROOT})
if(failed)
  message(FATAL_ERROR "Test programs left files in the temporary folder: each must remove "
                      "what it makes there, also what the programs it starts make")
endif()
