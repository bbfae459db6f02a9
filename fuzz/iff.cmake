quarn_fuzz(iff SOURCES ${CMAKE_CURRENT_LIST_DIR}/iff.cpp MODULES quarn_io
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/iff)
