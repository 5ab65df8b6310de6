# The known-hosts and password dialogs derive from their generated form
# classes, so users of their headers need uic's output folder too.
target_include_directories(moxcore PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/moxcore_autogen/include)
