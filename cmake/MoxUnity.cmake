# Batched compiles: a library's sources are compiled a few at a time, each
# batch one file that includes its members, so the Qt headers they share are
# read once per batch instead of once per file. A cold build spends most of
# its time there.
#
# CMake's own UNITY_BUILD writes absolute paths into its batch files, which
# would give every clone its own cache entries; the batches here include
# their members by a path relative to the batch file, so a fresh clone laid
# out the same way still hits ccache.
#
# The batches are dealt by scripts/deal-batches.py into a list kept in the
# tree (one batch a line), which keeps apart files that define the same name
# at file scope. A file the list does not name compiles on its own, so a new
# file builds as it is; dealing the list again takes it in. A listed file
# that gains Q_OBJECT, a moc include or "MOX_COMPILE_ALONE" (in a comment
# saying why) compiles on its own too.
set(MOX_BATCHES ON CACHE BOOL "Compile the libraries that have a batch list in batches")

# mox_batch_sources(<target> <root> <list file>): compiles <target>'s .cpp
# files in the batches <list file> names by their paths below <root>.
function(mox_batch_sources target root list)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(written)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  if(MOX_BATCHES)
    get_target_property(sources ${target} SOURCES)
    file(STRINGS ${list} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^#")
        continue()
      endif()
      string(REPLACE " " ";" members "${line}")
      set(batch)
      foreach(member IN LISTS members)
        set(src ${root}/${member})
        if(NOT src IN_LIST sources OR NOT EXISTS ${src})
          continue()
        endif()
        file(STRINGS ${src} alone
             REGEX "MOX_COMPILE_ALONE|Q_OBJECT|#include \"[^\"]*\\.moc\"|#include \"moc_|^using +namespace"
             LIMIT_COUNT 1)
        if(NOT alone)
          list(APPEND batch ${src})
        endif()
      endforeach()
      list(LENGTH batch size)
      if(size LESS 2)
        continue()
      endif()
      list(GET batch 0 first)
      file(RELATIVE_PATH name ${root} ${first})
      string(MAKE_C_IDENTIFIER "${name}" name)
      set(file ${batch_dir}/${name}.cpp)
      set(content "// Generated: one compile for these files of ${target}.\n")
      foreach(src IN LISTS batch)
        file(RELATIVE_PATH path ${batch_dir} ${src})
        string(APPEND content "#include \"${path}\"\n")
      endforeach()
      # Written only when it changed, so an unchanged batch is not rebuilt.
      file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
      list(APPEND written ${file})
      set_source_files_properties(${batch} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
  endif()

  # Batches of an earlier list that are gone.
  file(GLOB stale ${batch_dir}/*.cpp)
  foreach(file IN LISTS stale)
    if(NOT file IN_LIST written)
      file(REMOVE ${file})
    endif()
  endforeach()
  if(written)
    target_sources(${target} PRIVATE ${written})
    set_source_files_properties(${written} PROPERTIES SKIP_AUTOGEN ON)
  endif()
endfunction()
