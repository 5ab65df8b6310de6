# Compiler launcher, warnings and sanitizers shared by every target.

# Every compile goes through scripts/keep-warnings.sh, which keeps what the
# compiler warned about an object beside it; the test run fails on those
# (scripts/check-warnings.py) rather than compiling with -Werror, so one
# build folder serves it and the plain build alike.
set(_mox_launcher sh ${CMAKE_SOURCE_DIR}/scripts/keep-warnings.sh)
if(MOX_USE_CCACHE)
  find_program(MOX_CCACHE ccache)
  if(MOX_CCACHE)
    # Paths below the source root are rewritten relative, and the build folder
    # is not hashed, so a fresh clone of the repository hits the same cache.
    list(APPEND _mox_launcher
         ${CMAKE_COMMAND} -E env
         CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
         CCACHE_NOHASHDIR=1
         CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime,file_stat_matches
         ${MOX_CCACHE})
  endif()
endif()
set(CMAKE_C_COMPILER_LAUNCHER ${_mox_launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${_mox_launcher})

# gold, which comes with binutils, links each of the many test programs
# several times faster than the default linker.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=gold MOX_HAVE_GOLD)
  if(MOX_HAVE_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()

# Release at -O2, as Debian builds Qt and its packages: CMake's -O3 took a
# third more compile time on the library's batches.
foreach(lang C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
endforeach()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Every target defined in this tree is mox's own code; Qt and the other
# libraries come in through imported targets, whose headers are system
# headers and stay quiet. (The Makefile's test run leaves this OFF and
# checks the kept warnings instead; see above.)
if(MOX_WERROR)
  set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()
# Keep absolute source paths out of __FILE__ and debug info so cached objects
# do not depend on where the clone lives.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)

if(MOX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Everything is instrumented for libFuzzer's coverage and checked by the
# sanitizers; only the fuzz targets link libFuzzer's own main.
if(MOX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MOX_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang "
                        "-DCMAKE_CXX_COMPILER=clang++ (Debian packages clang and libclang-rt-14-dev)")
  endif()
  # Light optimisation and line tables only: quick to build, every report
  # still names its lines.
  add_compile_options(-O1 -gline-tables-only
                      -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Clang's precompiled headers hold the clone's absolute paths, so objects
  # built with them never hit ccache from another clone.
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()
