quarn_bench(bubbles_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bubbles.cpp MODULES pebblewick_scenario)
