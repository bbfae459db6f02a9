quarn_bench(presentation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/presentation.cpp
  MODULES pebblewick_scenario pebblewick_audio)
