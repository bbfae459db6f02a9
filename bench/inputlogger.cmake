quarn_bench(inputlogger SOURCES ${CMAKE_CURRENT_LIST_DIR}/inputlogger.cpp MODULES pebblewick_game quarn_startup)
