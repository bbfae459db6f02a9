quarn_fuzz(bubblemarkup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bubblemarkup.cpp MODULES pebblewick_scenario
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/bubblemarkup)
