quarn_fuzz(sevenzip
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sevenzip.cpp
  MODULES quarn_lzma
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/sevenzip)
