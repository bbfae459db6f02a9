quarn_fuzz(cutscene SOURCES ${CMAKE_CURRENT_LIST_DIR}/cutscene.cpp MODULES pebblewick_scenario quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/cutscene)
