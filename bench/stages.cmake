quarn_bench(stages SOURCES ${CMAKE_CURRENT_LIST_DIR}/stages.cpp MODULES pebblewick_stage quarn_physics quarn_threads quarn_startup)
