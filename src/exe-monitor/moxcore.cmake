# The translation catalogues, built with Qt's tools into the "etc" folder
# beside the program's folder, where the Monitor loads them from.
find_package(Qt6 COMPONENTS LinguistTools)
if(Qt6LinguistTools_FOUND)
  file(GLOB mox_ts_files CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_LIST_DIR}/translations/moxall_*.ts)
  set_source_files_properties(${mox_ts_files} PROPERTIES OUTPUT_LOCATION
                              ${CMAKE_BINARY_DIR}/etc)
  qt_add_lrelease(moxcore TS_FILES ${mox_ts_files} QM_FILES_OUTPUT_VARIABLE mox_qm_files)
  install(FILES ${mox_qm_files} DESTINATION etc)
endif()
