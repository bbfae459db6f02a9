quarn_fuzz(ziparchive SOURCES ${CMAKE_CURRENT_LIST_DIR}/ziparchive.cpp MODULES quarn_io
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/ziparchive)
