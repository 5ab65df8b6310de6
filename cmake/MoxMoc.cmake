# AUTOMOC's moc reads only this tree's headers.
#
# moc follows every include it can find, Qt's too, and reading Qt's headers
# is nearly all of its time: a second or two for each file it is run on,
# minutes of a cold build. Of Qt's headers it needs only their macros
# (QT_VERSION, the features, the keywords); those are taken once, when CMake
# configures, from the compiler into a file every moc run includes. Given
# Qt's headers, moc would also add the includes their Q_MOC_INCLUDE asks for
# and fallback meta-types for Qt's classes, which Qt 6 uses only for a type
# its moc output does not see whole: a header whose signals pass a Qt type by
# value includes that type's header.
#
# MOX_MOC_OWN_HEADERS=OFF runs Qt's moc as it comes.
option(MOX_MOC_OWN_HEADERS "Let moc read only this tree's headers, with Qt's macros from one file" ON)

set(MOX_MOC_MACROS ${PROJECT_BINARY_DIR}/moc/qtmacros.h)
set(MOX_MOC ${PROJECT_BINARY_DIR}/moc/moc)

# mox_moc_setup(): the macro file and the moc that includes it, once per Qt,
# compiler and module list.
function(mox_moc_setup)
  get_target_property(qt_moc Qt6::moc LOCATION)
  set(modules)
  set(includes)
  foreach(entry IN LISTS MOX_QT_COMPONENTS)
    string(REGEX REPLACE ":.*" "" module "${entry}")
    if(TARGET Qt6::${module} AND NOT module STREQUAL "LinguistTools")
      list(APPEND modules ${module})
      get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
      list(APPEND includes ${dirs})
    endif()
  endforeach()
  list(FILTER includes EXCLUDE REGEX "\\$<")
  list(REMOVE_DUPLICATES includes)
  set(stamp "${qt_moc};${Qt6_VERSION};${CMAKE_CXX_COMPILER};${CMAKE_CXX_COMPILER_VERSION};${modules}")
  if(NOT EXISTS ${MOX_MOC_MACROS} OR NOT "${stamp}" STREQUAL "${MOX_MOC_STAMP}")
    set(source ${PROJECT_BINARY_DIR}/moc/qtmacros.cpp)
    set(content "")
    foreach(module IN LISTS modules)
      string(APPEND content "#include <Qt${module}/Qt${module}>\n")
    endforeach()
    file(WRITE ${source} "${content}")
    list(TRANSFORM includes PREPEND -I)
    # As moc sees them: Q_MOC_RUN gives the keywords their moc meaning.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -dM -E -DQ_MOC_RUN ${includes}
                            ${source}
                    OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_VARIABLE error)
    if(failed)
      message(FATAL_ERROR "Qt's macros for moc could not be read: ${error}")
    endif()
    # Qt's own (the compiler's come from AUTOMOC), without include guards;
    # kept out of CMake's list syntax while filtered.
    string(REPLACE ";" "<semicolon>" dump "${dump}")
    string(REPLACE "[" "<open>" dump "${dump}")
    string(REPLACE "]" "<close>" dump "${dump}")
    string(REGEX MATCHALL "#define (Q|q|signals|slots|emit|foreach|forever)[^\n]*" lines "${dump}")
    list(FILTER lines EXCLUDE REGEX "^#define [A-Za-z0-9_]*_H ?$")
    list(JOIN lines "\n" text)
    string(REPLACE "<semicolon>" ";" text "${text}")
    string(REPLACE "<open>" "[" text "${text}")
    string(REPLACE "<close>" "]" text "${text}")
    # Written only when it changed: every moc output depends on it.
    file(WRITE ${MOX_MOC_MACROS}.new "${text}\n")
    file(COPY_FILE ${MOX_MOC_MACROS}.new ${MOX_MOC_MACROS} ONLY_IF_DIFFERENT)
    file(REMOVE ${MOX_MOC_MACROS}.new)
    set(MOX_MOC_STAMP "${stamp}" CACHE INTERNAL "")
  endif()
  # moc without the include folders outside the tree. The macro file comes
  # first: what AUTOMOC includes after it (the compiler's own) stays as is.
  # Every path in single quotes for the shell: a clone's path may hold blanks.
  foreach(path IN ITEMS PROJECT_SOURCE_DIR PROJECT_BINARY_DIR qt_moc MOX_MOC_MACROS)
    string(REPLACE "'" "'\\''" quoted "${${path}}")
    set(${path}_sh "'${quoted}'")
  endforeach()
  file(CONFIGURE OUTPUT ${MOX_MOC} CONTENT [[#!/bin/sh
# Qt's moc for AUTOMOC (cmake/MoxMoc.cmake): this tree's headers only, Qt's
# macros from one file.
for arg do
  shift
  case $arg in
    -I@PROJECT_SOURCE_DIR_sh@ | -I@PROJECT_SOURCE_DIR_sh@/* | -I@PROJECT_BINARY_DIR_sh@ | -I@PROJECT_BINARY_DIR_sh@/*) ;;
    -I*) continue ;;
  esac
  set -- "$@" "$arg"
done
exec @qt_moc_sh@ --include @MOX_MOC_MACROS_sh@ "$@"
]] @ONLY)
  file(CHMOD ${MOX_MOC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# mox_moc_targets(<dir>): every target below <dir> whose AUTOMOC is on uses
# that moc. Called at the end of the top folder, when all targets exist.
function(mox_moc_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${MOX_MOC})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    mox_moc_targets(${subdir})
  endforeach()
endfunction()

if(MOX_MOC_OWN_HEADERS)
  mox_moc_setup()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL mox_moc_targets ${PROJECT_SOURCE_DIR})
endif()
