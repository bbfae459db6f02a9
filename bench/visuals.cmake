quarn_bench(visuals_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/visuals.cpp MODULES pebblewick_fx)
