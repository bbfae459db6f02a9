quarn_fuzz(quarnarchive SOURCES ${CMAKE_CURRENT_LIST_DIR}/quarnarchive.cpp MODULES quarn_io
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/quarnarchive)
