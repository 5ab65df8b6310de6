# The element classes are generated from elements.def at build time: one
# header and source per element under the build folder, compiled into moxcore.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(_aui_def ${CMAKE_CURRENT_LIST_DIR}/elements.def)
set(_aui_gen ${CMAKE_CURRENT_LIST_DIR}/generate_elements.py)
set(_aui_out ${CMAKE_CURRENT_BINARY_DIR}/aui-generated)

# The file list changes only with the elements; the configure step re-runs then.
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${_aui_gen} ${_aui_def} ${_aui_out} --list
  OUTPUT_VARIABLE _aui_files
  ERROR_VARIABLE _aui_error
  RESULT_VARIABLE _aui_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _aui_result EQUAL 0)
  message(FATAL_ERROR "elements.def: ${_aui_error}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_aui_def} ${_aui_gen})
list(TRANSFORM _aui_files PREPEND ${_aui_out}/view/aui/)

add_custom_command(
  OUTPUT ${_aui_files}
  COMMAND ${Python3_EXECUTABLE} ${_aui_gen} ${_aui_def} ${_aui_out}
  DEPENDS ${_aui_def} ${_aui_gen}
  COMMENT "Generating the AUI element classes"
  VERBATIM)
target_sources(moxcore PRIVATE ${_aui_files})
# The hundred small generated sources are compiled as one: apart they spent
# most of their time reading the same headers again.
set_target_properties(moxcore PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
set_source_files_properties(${_aui_files} PROPERTIES UNITY_GROUP aui_elements)
target_include_directories(moxcore PUBLIC ${_aui_out})
