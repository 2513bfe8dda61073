# The formatters that write to C++ streams and C files, beside the screen's.
orato_add_library(orato_stream
  ${CMAKE_CURRENT_LIST_DIR}/stream_say_ob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_out_say_ob.cpp
  HEADERS
  ${CMAKE_CURRENT_LIST_DIR}/ansi_colour.h
  ${CMAKE_CURRENT_LIST_DIR}/stream_say_ob.h
  ${CMAKE_CURRENT_LIST_DIR}/text_out_say_ob.h
)
target_link_libraries(orato_stream PUBLIC orato_formatter)
