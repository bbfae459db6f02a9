quarn_fuzz(record
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/record.cpp
  MODULES pebblewick_game quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/record)
