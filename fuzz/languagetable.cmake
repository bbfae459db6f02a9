quarn_fuzz(languagetable SOURCES ${CMAKE_CURRENT_LIST_DIR}/languagetable.cpp MODULES pebblewick_localization
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/languagetable)
